// The writer thread: a burst of writes leaves the newest on the disk, never an older one
// after a newer one and never half a file; ending the writer finishes what it was handed;
// a failed write is reported and the next one tries again.
#include "platform/file_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/temp_assets.h"

namespace {

namespace fs = std::filesystem;

// A file of `blocks` copies of the number, so that a reader can tell a whole file.
std::vector<std::uint8_t> numbered(std::uint32_t n, std::size_t blocks = 512) {
  std::vector<std::uint8_t> bytes(blocks * sizeof n);
  for (std::size_t i = 0; i < blocks; ++i) std::memcpy(bytes.data() + i * sizeof n, &n, sizeof n);
  return bytes;
}

// The number a whole numbered file holds; nullopt for anything else.
std::optional<std::uint32_t> numberIn(const fs::path& file) {
  std::ifstream f(file, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), {}};
  if (bytes.empty() || bytes.size() % 4 != 0) return std::nullopt;
  std::uint32_t n = 0;
  std::memcpy(&n, bytes.data(), sizeof n);
  return bytes == numbered(n, bytes.size() / 4) ? std::optional(n) : std::nullopt;
}

class FileWriterTest : public testing::Test {
 protected:
  testing_support::TempAssets folder;
  fs::path file() const { return folder.dir / "data.dat"; }
};

TEST_F(FileWriterTest, ABurstOfWritesLeavesTheLastOnTheDiskWholeAndInOrder) {
  constexpr std::uint32_t kWrites = 400;
  eng::FileWriter writer;
  writer.write(file(), numbered(0));
  writer.wait();
  std::atomic<bool> writing{true};
  std::uint32_t seen = 0;
  int broken = 0;
  int backwards = 0;
  std::thread reader([&] {
    while (writing) {
      const auto n = numberIn(file());
      if (!n) {
        ++broken;
      } else {
        backwards += *n < seen ? 1 : 0;
        seen = *n;
      }
    }
  });
  for (std::uint32_t n = 1; n <= kWrites; ++n) writer.write(file(), numbered(n));
  writer.wait();
  writing = false;
  reader.join();
  EXPECT_EQ(numberIn(file()), kWrites);
  EXPECT_EQ(broken, 0) << "a reader only ever sees a whole file";
  EXPECT_EQ(backwards, 0) << "an older write never follows a newer one";
  EXPECT_EQ(writer.handedOver(), kWrites + 1);
  const auto result = writer.takeResult();
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->ok()) << result->error;
  EXPECT_FALSE(writer.takeResult()) << "taken once";
}

TEST_F(FileWriterTest, EndingTheWriterFinishesWhatItWasHanded) {
  const fs::path other = folder.dir / "other.dat";
  {
    eng::FileWriter writer;
    writer.write(file(), numbered(7, 1 << 18));  // a megabyte, still being written at the end
    writer.write(other, numbered(8));
  }
  EXPECT_EQ(numberIn(file()), 7U);
  EXPECT_EQ(numberIn(other), 8U);
}

TEST_F(FileWriterTest, AFailedWriteIsReportedAndTheNextOneTriesAgain) {
  fs::create_directory(file());
  eng::FileWriter writer;
  writer.write(file(), numbered(1));
  writer.wait();
  auto failed = writer.takeResult();
  ASSERT_TRUE(failed);
  EXPECT_FALSE(failed->ok());
  EXPECT_NE(failed->error.find("is a folder"), std::string::npos) << failed->error;
  EXPECT_EQ(failed->path, file());

  fs::remove(file());
  writer.write(file(), numbered(2));
  writer.wait();
  auto worked = writer.takeResult();
  ASSERT_TRUE(worked);
  EXPECT_TRUE(worked->ok()) << worked->error;
  EXPECT_EQ(numberIn(file()), 2U);
}

}  // namespace
