// Files replaced atomically as the save needs them: through symbolic links, never onto
// folders, FIFOs or devices (and never waiting on them), stale temporary files cleaned
// up, an unreadable file moved aside under a dated name.
#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/fifo.h"
#include "support/temp_assets.h"

namespace {

namespace fs = std::filesystem;
using testing_support::expectNoWaitOnFifo;

const std::vector<std::uint8_t> kBytes{'s', 'a', 'v', 'e'};

// A file that is missing or cannot be opened reads as empty, so comparing with expected bytes also
// proves that the file exists.
std::vector<std::uint8_t> readBytes(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and the
// next line sees all of it. Folders are not created; a test makes them first.
void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // Directory order is unspecified, so the names are sorted to compare with fixed lists. Names
  // starting with a dot are included, which is what lets a leftover temporary file show up.
  std::sort(names.begin(), names.end());
  return names;
}

class FileIo : public testing::Test {
 protected:
  testing_support::TempAssets folder;
  fs::path at(const std::string& name) const { return folder.dir / name; }
};

TEST_F(FileIo, ALinkIsWrittenThroughToItsTargetAndStaysALink) {
  fs::create_directory(at("real"));
  writeText(at("real/game.dat"), "old");
  // A relative target counts from the folder holding the link, not from the working directory, so
  // resolving it has to join the two.
  fs::create_symlink("real/game.dat", at("data.dat"));  // relative, as people make them
  eng::replaceFileAtomically(at("data.dat"), kBytes);
  EXPECT_TRUE(fs::is_symlink(at("data.dat")));
  EXPECT_EQ(readBytes(at("real/game.dat")), kBytes);
  EXPECT_EQ(listing(at("real")), std::vector<std::string>{"game.dat"}) << "no temporary file left";

  fs::create_symlink(at("real/new.dat"), at("fresh.dat"));  // a link to a file not made yet
  // Two links in a row, the last one dangling: chain.dat leads to fresh.dat and on to
  // real/new.dat. The write must follow both and create the file at the end, leaving the links
  // alone.
  fs::create_symlink("fresh.dat", at("chain.dat"));
  eng::replaceFileAtomically(at("chain.dat"), kBytes);
  EXPECT_TRUE(fs::is_symlink(at("chain.dat")));
  EXPECT_TRUE(fs::is_symlink(at("fresh.dat")));
  EXPECT_EQ(readBytes(at("real/new.dat")), kBytes);
  EXPECT_EQ(eng::writeTarget(at("chain.dat")), at("real/new.dat"));

  // Each link names the other, so there is no target to find; this must end in an error rather
  // than in endless following.
  fs::create_symlink("loop-b", at("loop-a"));
  fs::create_symlink("loop-a", at("loop-b"));
  EXPECT_THROW(eng::replaceFileAtomically(at("loop-a"), kBytes), eng::FileError);
}

// What may stand at the file's place instead of a file; each is refused by name, left as
// it is, and nothing waits on it.
struct NotAFile {
  const char* name;
  void (*make)(const fs::path& dir);  // makes dir/"data.dat"
  // Part of the expected error message, not the whole of it.
  const char* reason;
};

const NotAFile kNotFiles[]{
    {"Fifo", [](const fs::path& d) { testing_support::makeFifo(d / "data.dat"); }, "is a FIFO"},
    {"Folder", [](const fs::path& d) { fs::create_directory(d / "data.dat"); }, "is a folder"},
    {"LinkToAFifo",
     [](const fs::path& d) {
       testing_support::makeFifo(d / "pipe");
       fs::create_symlink("pipe", d / "data.dat");
     },
     "is a FIFO"},
};

class FileIoRefuses : public FileIo, public testing::WithParamInterface<NotAFile> {};

TEST_P(FileIoRefuses, ToReadOrReplaceWhatIsNotAFile) {
  GetParam().make(folder.dir);
  const fs::path file = at("data.dat");
  const auto before = listing(folder.dir);
  // status() follows links, so for LinkToAFifo this is the type of the pipe and not of the link.
  // It does not open the file, so it cannot block on a FIFO.
  const auto fileType = [&] { return fs::status(file).type(); };
  const auto typeBefore = fileType();
  const auto expectRefused = [&](const std::function<void()>& call) {
    // The guard gets the resolved path, since in the link case the FIFO is "pipe" and not
    // data.dat.
    expectNoWaitOnFifo(eng::writeTarget(file), [&] {
      try {
        call();
        ADD_FAILURE() << "accepted";
      } catch (const eng::FileError& e) {
        // The reason must be in the message, so an error with another cause, such as a failed
        // open, does not pass for the refusal.
        EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
      }
    });
  };
  expectRefused([&] { eng::readFileBounded(file, 1024); });
  expectRefused([&] { eng::replaceFileAtomically(file, kBytes); });
  // A rename onto a FIFO succeeds and puts a plain file in its place; the type would give that
  // away.
  EXPECT_EQ(fileType(), typeBefore) << "left as it was";
  EXPECT_EQ(listing(folder.dir), before) << "nothing written beside it";
}

INSTANTIATE_TEST_SUITE_P(Files, FileIoRefuses, testing::ValuesIn(kNotFiles),
                         [](const testing::TestParamInfo<NotAFile>& p) { return std::string(p.param.name); });

// The modes are put together by hand, so no device node or socket has to exist. A regular file
// gives an empty reason, and the permission bits play no part.
TEST(FileIoTypes, DevicesAndOtherSpecialFilesAreNamed) {
  EXPECT_EQ(eng::notAFileReason(S_IFREG | 0644), "");
  EXPECT_EQ(eng::notAFileReason(S_IFCHR | 0666), "a character device");
  EXPECT_EQ(eng::notAFileReason(S_IFBLK | 0660), "a block device");
  EXPECT_EQ(eng::notAFileReason(S_IFSOCK | 0777), "a socket");
  EXPECT_EQ(eng::notAFileReason(S_IFIFO | 0600), "a FIFO");
  EXPECT_EQ(eng::notAFileReason(S_IFDIR | 0755), "a folder");
}

// A temporary name is a dot, the file's name, another dot and exactly six letters or digits. Only
// the first two leftovers below fit that and are plain files. QWERTY and LINK12 fit by name but
// are a folder and a link, so they stay.
TEST_F(FileIo, StaleTemporaryFilesOfThisFileAloneAreRemoved) {
  writeText(at("data.dat"), "save");
  writeText(at(".data.dat.a1B2c3"), "half a save");
  writeText(at(".data.dat.ZZZZZZ"), "another");
  writeText(at(".data.dat.abc"), "too short for the pattern");
  writeText(at(".data.dat.abc-12"), "not letters and digits");
  writeText(at(".other.dat.ABCDEF"), "another file's");
  fs::create_directory(at(".data.dat.QWERTY"));
  writeText(at("elsewhere"), "kept");
  fs::create_symlink("elsewhere", at(".data.dat.LINK12"));
  EXPECT_EQ(eng::removeStaleTemporaries(at("data.dat")), 2);
  EXPECT_EQ(listing(folder.dir), (std::vector<std::string>{".data.dat.LINK12", ".data.dat.QWERTY", ".data.dat.abc",
                                                            ".data.dat.abc-12", ".other.dat.ABCDEF", "data.dat",
                                                            "elsewhere"}));

  // Temporaries are looked for beside the link's target and under the target's name, .game.dat and
  // not .linked.dat. The target itself does not exist here, as after a first save that was cut
  // short.
  fs::create_directory(at("real"));
  writeText(at("real/.game.dat.x1y2z3"), "half a save beside the link's target");
  fs::create_symlink("real/game.dat", at("linked.dat"));
  EXPECT_EQ(eng::removeStaleTemporaries(at("linked.dat")), 1);
  EXPECT_TRUE(fs::is_empty(at("real")));
}

TEST_F(FileIo, AFileMovedAsideGetsADatedNameOfItsOwn) {
  // One time serves both calls, so the dated names are sure to collide and the second has to take
  // the suffix "-2".
  const auto when = std::chrono::system_clock::now();
  writeText(at("data.dat"), "first");
  const fs::path first = eng::moveAsideDated(at("data.dat"), "unreadable", when);
  writeText(at("data.dat"), "second");
  const fs::path second = eng::moveAsideDated(at("data.dat"), "unreadable", when);
  EXPECT_FALSE(fs::exists(at("data.dat")));
  EXPECT_EQ(first.parent_path(), folder.dir);
  EXPECT_TRUE(first.filename().string().starts_with("data.dat.unreadable-20")) << first;
  EXPECT_EQ(second.filename().string(), first.filename().string() + "-2");
  // The first file still has its own content, so the second move did not overwrite it; the 6 bytes
  // below are "second".
  EXPECT_EQ(readBytes(first), (std::vector<std::uint8_t>{'f', 'i', 'r', 's', 't'}));
  EXPECT_EQ(readBytes(second).size(), 6U);
}

}  // namespace
