/*
 * Checks the saved game from its bytes up to the tool that shows and edits it. Fixture files go
 * through decodePersistentData to a record and back through encodePersistentData, and must come
 * out as the same bytes; damaged streams, patched from a fixture or built with the Writer, must be
 * refused with a fitting reason. The file tests save and load in a temporary folder of their own,
 * and the tool tests call runSaveTool in the same process with string streams in place of the
 * console. The rest covers SavedMap, whose slot order and counters are part of the saved bytes,
 * and the rules that repair or reset a record.
 */
#include "shared/persistent_data.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <bit>
#include <filesystem>
#include <limits>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "platform/file_io.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"
#include "shared/save_tool.h"
#include "support/fifo.h"

namespace {

namespace fs = std::filesystem;
using eng::Decimal;
using eng::nrbf::FormatError;

// A case here is a pair of files with one name: the .dat holds the bytes and the .json what they
// must read as.
const fs::path kFixtures = fs::path(SUD_TEST_FIXTURES) / "nrbf";

// Written by .NET: see tests/fixtures/nrbf/README.md.
const std::vector<std::string> kDotNetCases{"new_game",   "mid_game",     "all_levels",
                                            "trailing_zeros", "cleared", "reused_slots",
                                            "null_levels", "null_items"};

// Binary mode keeps each byte as it is. A file that cannot be opened gives an empty vector, not an
// error.
std::vector<std::uint8_t> readBytes(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

std::string readText(const fs::path& path) {
  std::ifstream f(path);
  return {std::istreambuf_iterator<char>(f), {}};
}

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// For literals known to be valid: the parsed value is dereferenced without a check.
Decimal dec(const char* text) { return *Decimal::parse(text); }

// A folder of its own for each test, removed afterwards.
class SaveFolder : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and the process id keep tests that run at the same time apart. A
    // parameterized test has a slash in its name, which makes a nested path, so create_directories
    // is needed rather than create_directory.
    dir = fs::temp_directory_path() / ("sudsword-save-" + std::string(info->name()) + "-" +
                                       std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<std::string> folderListing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
      names.push_back(e.path().filename().string());
    }
    // The order in which a folder is listed is unspecified, so the names are sorted before a test
    // compares them.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
};

// kShape spells out this same record as JSON, and the inspector's tests compare the two, so a
// value changed here must be changed there as well.
PersistentData midGame() {
  PersistentData d;
  d.IsIntroDisplayed = true;
  d.LevelsCompletedWithCoins.set(1, dec("12.5"));
  d.LevelsCompletedWithCoins.set(3, dec("40.1"));
  d.Items.set("HastePotion", 0.5F);
  d.ShootInterval = 0.5F;
  d.MoveSpeed = 3;
  d.BubbleDistance = 0.4F;
  d.Lives = 1;
  return d;
}

TEST(SavedGameFiles, DotNetFilesReadAsTheirJson) {
  for (const std::string& name : kDotNetCases) {
    const PersistentData data = decodePersistentData(readBytes(kFixtures / (name + ".dat")));
    // Both sides are ordered JSON, so the order of the fields and map entries must agree too, not
    // just their values.
    EXPECT_EQ(toJson(data), nlohmann::ordered_json::parse(readText(kFixtures / (name + ".json"))))
        << name;
  }
}

TEST(SavedGameFiles, WeWriteWhatDotNetWritesByteForByte) {
  for (const std::string& name : kDotNetCases) {
    if (name.starts_with("null_")) {
      continue;  // we hold no null maps: those come back as empty ones
    }
    const auto bytes = readBytes(kFixtures / (name + ".dat"));
    // Equal bytes ask more of the record than equal values: it also has to carry each map's
    // version and table size and the trailing zeros of the coins.
    EXPECT_EQ(encodePersistentData(decodePersistentData(bytes)), bytes) << name;
  }
}

TEST(SavedGameFiles, NullMapsReadAsEmptyMaps) {
  const auto levels = decodePersistentData(readBytes(kFixtures / "null_levels.dat"));
  EXPECT_TRUE(levels.LevelsCompletedWithCoins.empty());
  // A null in one map must not disturb the reading of the other.
  EXPECT_EQ(*levels.Items.find("HastePotion"), 0.25F);
  const auto items = decodePersistentData(readBytes(kFixtures / "null_items.dat"));
  EXPECT_TRUE(items.Items.empty());
  EXPECT_EQ(*items.LevelsCompletedWithCoins.find(1), dec("3.5"));
}

// The dictionary record of LevelsCompletedWithCoins in our own encoding.
const eng::nrbf::ClassObject& levelsRecord(const eng::nrbf::Document& doc) {
  // The root holds only a reference to the map, so the map's own record is looked up through it.
  return doc.classAt(doc.requireMember(doc.rootClass(), "LevelsCompletedWithCoins"), "levels");
}

TEST(SavedGameFiles, EmptyMapsKeepTheirFormThroughSaveAndLoad) {
  PersistentData data;
  const auto neverFilled = eng::nrbf::readDocument(encodePersistentData(data));
  // A map that never held anything is saved without a pairs member at all, unlike the cleared one
  // below, which has an array with no elements.
  EXPECT_EQ(neverFilled.member(levelsRecord(neverFilled), "KeyValuePairs"), nullptr);

  // The first entry makes a table of size 3 and clear() keeps it, so the saved form can tell this
  // map from one that was never filled.
  data.LevelsCompletedWithCoins.set(1, 1);
  data.LevelsCompletedWithCoins.clear();
  const auto bytes = encodePersistentData(data);
  const auto cleared = eng::nrbf::readDocument(bytes);
  const auto* pairs = cleared.member(levelsRecord(cleared), "KeyValuePairs");
  ASSERT_NE(pairs, nullptr);
  EXPECT_TRUE(cleared.arrayAt(*pairs, "pairs").elements.empty());
  EXPECT_EQ(decodePersistentData(bytes).LevelsCompletedWithCoins.savedState().hashSize, 3);
}

TEST(SavedGameFiles, ExactCoinsSurviveSaveAndLoad) {
  PersistentData data;
  // 2.6 and 2.60 are equal in value but differ in scale, which is why isIdenticalTo is used below
  // and not ==. The long numbers are the ends of the Decimal range, 2^96 - 1 and its negative, and
  // the last is the smallest step, with 28 decimal places.
  const std::vector<const char*> values{"2.6", "2.60", "0.0", "79228162514264337593543950335",
                                        "-79228162514264337593543950335",
                                        "0.0000000000000000000000000001"};
  for (std::size_t i = 0; i < values.size(); ++i) {
    data.LevelsCompletedWithCoins.set(static_cast<int>(i), dec(values[i]));
  }
  const auto back = decodePersistentData(encodePersistentData(data));
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Decimal* coins = back.LevelsCompletedWithCoins.find(static_cast<int>(i));
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->isIdenticalTo(dec(values[i]))) << values[i] << " came back as " << coins->toString();
  }
}

TEST(SavedGameFiles, EveryTruncationIsRefused) {
  const auto bytes = readBytes(kFixtures / "all_levels.dat");
  // Goes through each proper prefix, from no bytes to all but the last. None may pass as a partly
  // filled record.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_THROW(decodePersistentData({bytes.data(), n}), FormatError) << n;
  }
}

// A stream with a root record of the given layout whose values `body` writes;
// the maps' records, if any, come after it in `tail`.
std::vector<std::uint8_t> customStream(const eng::nrbf::ClassLayout& layout,
                                       const std::function<void(eng::nrbf::Writer&)>& body,
                                       const std::function<void(eng::nrbf::Writer&)>& tail = {}) {
  // Id 1 is the root and id 2 the library, so the layout must name library 2 and a tail may use
  // ids from 3 on. The body has to write one value for each member in the layout's order, since
  // nothing in the stream says which member a value belongs to.
  eng::nrbf::Writer w;
  w.header(1);
  w.library(2, "Other, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  w.classRecord(1, layout);
  body(w);
  if (tail) {
    tail(w);
  }
  w.messageEnd();
  return w.take();
}

eng::nrbf::MemberType prim(eng::nrbf::PrimitiveType p) {
  return {.binaryType = eng::nrbf::BinaryType::Primitive, .primitive = p};
}

eng::nrbf::ClassLayout recordWith(eng::nrbf::PrimitiveType floats) {
  using eng::nrbf::BinaryType;
  using eng::nrbf::PrimitiveType;
  eng::nrbf::ClassLayout l;
  l.name = "PersistentData";
  l.libraryId = 2;
  // Names and types belong together by position, so a member added to or taken from one list must
  // be changed in the other too.
  l.memberNames = {"IsIntroDisplayed", "LevelsCompletedWithCoins", "Items", "ShootInterval",
                   "MoveSpeed", "BubbleDistance", "Lives"};
  l.memberTypes = {prim(PrimitiveType::Boolean), {.binaryType = BinaryType::Object},
                   {.binaryType = BinaryType::Object}, prim(floats), prim(floats), prim(floats),
                   prim(PrimitiveType::Int32)};
  return l;
}

// The record with its floats of type `floats` and the levels map as `levels`
// writes it (with the id 3), Items null.
std::vector<std::uint8_t> recordStream(eng::nrbf::PrimitiveType floats,
                                       const std::function<void(eng::nrbf::Writer&)>& levels = {}) {
  return customStream(
      recordWith(floats),
      [&](eng::nrbf::Writer& w) {
        w.boolean(true);
        // The reference comes before the record it points to; the dictionary with id 3 follows in
        // the tail. Without a levels writer the member is null and there is no tail.
        levels ? w.reference(3) : w.null();
        w.null();
        for (int i = 0; i < 3; ++i) {
          // The value must be written in the type the layout declares: eight bytes for a Double,
          // four for a Single. Otherwise the members after it would be read from the wrong place.
          floats == eng::nrbf::PrimitiveType::Double ? w.primitive(0.5) : w.single(0.5F);
        }
        w.int32(1);
      },
      levels);
}

// A Dictionary<int, V> holding the given keys, each with the value `value`.
std::function<void(eng::nrbf::Writer&)> dictionary(const char* valueType, eng::nrbf::PrimitiveType v,
                                                   std::vector<int> keys, eng::nrbf::Value value) {
  // Captures by copy, because the returned function runs after the arguments are gone. It uses id
  // 3 for the dictionary, which recordStream refers to, 4 for the comparer, 5 for the array of
  // pairs, and -6, -7 and so on for the pairs. Keys are written as given, so a list such as {1, 1}
  // makes a map with a repeated key.
  return [=](eng::nrbf::Writer& w) {
    const eng::nrbf::DictionaryForm form("System.Int32", valueType, prim(eng::nrbf::PrimitiveType::Int32),
                                         prim(v));
    form.writeRecord(w, 3, {static_cast<std::int32_t>(keys.size()), 3}, 4, 5);
    form.writeComparer(w, 4);
    form.writePairsArray(w, 5, static_cast<std::int32_t>(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
      form.writePair(w, -6 - static_cast<int>(i));
      w.int32(keys[i]);
      w.primitive(value);
    }
  };
}

std::vector<std::uint8_t> patched(const char* fixture, const std::string& from, const std::string& to) {
  auto bytes = readBytes(kFixtures / fixture);
  // Overwrites the first match in place. The new text must be as long as the old one, as "1e25" is
  // for "12.5", because the stream stores the lengths of its strings and they are not adjusted.
  const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
  EXPECT_NE(at, bytes.end()) << from;
  std::copy(to.begin(), to.end(), at);
  return bytes;
}

// Each stream is wrong in one respect, and the message is compared as well, so a stream refused
// for some other reason does not count as a pass.
TEST(SavedGameFiles, RefusesWhatIsNotASavedGame) {
  using eng::nrbf::PrimitiveType;
  const Decimal one = 1;
  const struct {
    const char* name;
    std::vector<std::uint8_t> stream;
    const char* reason;
  } cases[]{
      {"foreign root", patched("mid_game.dat", "PersistentData", "PersistentDatX"),
       "the root object is a PersistentDatX record, not PersistentData"},
      {"root is a string",
       [] {
         // The header names id 1 as the root, and here that id belongs to a string with the right
         // name instead of a record.
         eng::nrbf::Writer w;
         w.header(1);
         w.objectString(1, "PersistentData");
         w.messageEnd();
         return w.take();
       }(),
       "the root object is not a class record"},
      {"Double floats", recordStream(PrimitiveType::Double), "the member ShootInterval is not a Single value"},
      {"missing member",
       customStream(
           [] {
             // Taking the last name and type away removes Lives, so the body below writes six
             // values and not seven.
             auto l = recordWith(PrimitiveType::Single);
             l.memberNames.pop_back();
             l.memberTypes.pop_back();
             return l;
           }(),
           [](eng::nrbf::Writer& w) {
             w.boolean(false);
             w.null();
             w.null();
             w.single(0);
             w.single(0);
             w.single(0);
           }),
       "has no member 'Lives'"},
      {"map of doubles",
       recordStream(PrimitiveType::Single, dictionary("System.Double", PrimitiveType::Double, {1}, 1.5)),
       "not a System.Collections.Generic.Dictionary`2 of System.Int32 and System.Decimal"},
      {"repeated level",
       recordStream(PrimitiveType::Single, dictionary("System.Decimal", PrimitiveType::Decimal, {1, 1}, one)),
       "LevelsCompletedWithCoins holds the key 1 twice"},
      {"exponent coins", patched("mid_game.dat", "12.5", "1e25"), "the Decimal text \"1e25\" is refused"},
      // .NET refuses a filled map without its pairs; reading it as empty would lose them.
      {"pairs misnamed", patched("mid_game.dat", "KeyValuePairs", "KeyValuePairz"),
       "LevelsCompletedWithCoins has a HashSize of 3 but no KeyValuePairs"},
  };
  for (const auto& c : cases) {
    try {
      // Only a FormatError is caught, so another kind of exception fails the test instead of
      // passing as a refusal.
      decodePersistentData(c.stream);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(SavedGameFiles, RegressionInputsGiveARecordOrAReason) {
  const fs::path dir = kFixtures / "regressions";
  if (!fs::exists(dir)) {
    GTEST_SKIP() << "no regression inputs";
  }
  for (const auto& entry : fs::directory_iterator(dir)) {
    const LoadResult r = loadPersistentData(entry.path());
    // A file may load or be refused, but a refusal without a reason is not accepted. What does
    // load must come through another encoding and decoding unchanged.
    EXPECT_TRUE(r.status == LoadStatus::Loaded || !r.reason.empty()) << entry.path();
    if (r.status == LoadStatus::Loaded) {
      EXPECT_EQ(decodePersistentData(encodePersistentData(r.data)), r.data) << entry.path();
    }
  }
}

TEST_F(SaveFolder, LoadGivesANewGameAndTheReasonForAnythingButASave) {
  writeBytes(dir / "empty.dat", {});
  auto half = readBytes(kFixtures / "mid_game.dat");
  half.resize(half.size() / 2);
  writeBytes(dir / "truncated.dat", half);
  writeBytes(dir / "foreign.dat", patched("mid_game.dat", "PersistentData", "SomethingElse!"));
  // One byte over the limit, the smallest size that must be refused.
  writeBytes(dir / "huge.dat", std::vector<std::uint8_t>(kMaxSaveFileBytes + 1));
  // A folder under a save's name has to be reported like a bad file, although it can be opened by
  // path.
  fs::create_directory(dir / "folder.dat");
  const struct {
    const char* file;
    LoadStatus status;
    const char* reason;
  } cases[]{
      {"missing.dat", LoadStatus::Missing, "No such file"},
      {"empty.dat", LoadStatus::Refused, "the stream is empty"},
      {"truncated.dat", LoadStatus::Refused, "the stream ends inside"},
      {"foreign.dat", LoadStatus::Refused, "not PersistentData"},
      {"huge.dat", LoadStatus::Refused, "larger than 1048576 bytes"},
      {"folder.dat", LoadStatus::Refused, "not a regular file"},
  };
  for (const auto& c : cases) {
    const LoadResult r = loadPersistentData(dir / c.file);
    EXPECT_EQ(r.status, c.status) << c.file;
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.file << ": " << r.reason;
    // Whatever went wrong, the caller gets the values of a new game and no part of the bad file.
    // The status tells a file that is not there from one that was refused.
    EXPECT_EQ(r.data, PersistentData{}) << c.file;
  }
}

TEST_F(SaveFolder, SaveReplacesTheFileAndLeavesNothingElse) {
  const fs::path file = dir / "data.dat";
  savePersistentData(file, PersistentData{});
  // The second save meets an existing file. The listing afterwards shows that no helper file stays
  // behind.
  savePersistentData(file, midGame());
  const LoadResult r = loadPersistentData(file);
  EXPECT_EQ(r.status, LoadStatus::Loaded) << r.reason;
  EXPECT_EQ(r.data, midGame());
  EXPECT_EQ(folderListing(), std::vector<std::string>{"data.dat"});
}

// Writes past the process's file-size limit fail with EFBIG, as on a full
// disk; this works for root too, unlike a read-only folder.
class FileSizeLimit {
 public:
  // The signal is ignored before the limit is lowered, because by default SIGXFSZ ends the
  // process. Once it is ignored, a write past the limit returns an error that the code under test
  // can handle.
  explicit FileSizeLimit(rlim_t bytes) : oldHandler(::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit lower = old;
    // Only the soft limit goes down. The hard one stays, so the destructor can raise the soft
    // limit again without special rights.
    lower.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lower);
  }
  // The limit and the signal handler belong to the whole process, so exactly one object may be in
  // charge of putting them back.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
  }

 private:
  rlimit old{};
  void (*oldHandler)(int);
};

TEST_F(SaveFolder, AFailedWriteKeepsTheOldSave) {
  const fs::path file = dir / "data.dat";
  savePersistentData(file, midGame());
  const auto before = readBytes(file);

  PersistentData bigger = midGame();
  // Adds 38 levels to the two already there. Each takes a four-byte key and a six-character coin
  // text at least, far more than the 16 spare bytes allowed below.
  for (int level = 1; level <= 40; ++level) {
    bigger.LevelsCompletedWithCoins.set(level, dec("1234.5"));
  }
  try {
    // Lives only inside the try block, so unwinding restores the old limit before the handler and
    // the checks after it run.
    const FileSizeLimit limit(before.size() + 16);
    savePersistentData(file, bigger);
    ADD_FAILURE() << "the write beyond the limit succeeded";
  } catch (const eng::FileError& e) {
    EXPECT_NE(std::string(e.what()).find("File too large"), std::string::npos) << e.what();
  }
  // Neither the contents nor the folder may show a trace of the failed write: the old save is
  // whole and no partial file is left.
  EXPECT_EQ(readBytes(file), before);
  EXPECT_EQ(folderListing(), std::vector<std::string>{"data.dat"});
}

TEST_F(SaveFolder, ASaveOverAFolderOrIntoNoFolderFailsCleanly) {
  // The inner folder makes a save that cleared the target out of its way visible, since it would
  // be gone afterwards.
  fs::create_directories(dir / "data.dat" / "inside");
  EXPECT_THROW(savePersistentData(dir / "data.dat", midGame()), eng::FileError);
  EXPECT_TRUE(fs::is_directory(dir / "data.dat" / "inside"));
  EXPECT_EQ(folderListing(), std::vector<std::string>{"data.dat"});

  try {
    savePersistentData(dir / "no-such-folder" / "data.dat", midGame());
    ADD_FAILURE() << "saved into a missing folder";
  } catch (const eng::FileError& e) {
    EXPECT_NE(std::string(e.what()).find("no-such-folder"), std::string::npos) << e.what();
  }
}

TEST(SavedMap, ReusesTheSlotFreedLastLikeDotNet) {
  SavedMap<std::string, float> m;
  for (const char* k : {"A", "B", "C"}) {
    m.set(k, 1);
  }
  // A, B and C take slots 0, 1 and 2. Erasing A and then C leaves slot 2 to be reused first, so D
  // goes to slot 2, E to slot 0 and F to a new slot 3. Read by slot, that gives E, B, D, F.
  m.erase("A");
  m.erase("C");
  for (const char* k : {"D", "E", "F"}) {
    m.set(k, 1);
  }
  std::string order;
  for (const auto& [key, value] : m) {
    order += key;
  }
  EXPECT_EQ(order, "EBDF");  // as the Mono runtime enumerates the same steps
  m.set("B", 2);             // replacing keeps the place
  EXPECT_EQ(m.begin()->first, "E");
  EXPECT_EQ(std::next(m.begin())->second, 2.0F);
}

// Version and bucket-table size after each step, as read from Mono's
// Dictionary after the same steps.
TEST(SavedMap, KeepsTheSavedFormsNumbersLikeDotNet) {
  SavedMap<int, int> m;
  const auto state = [&] { return std::make_pair(m.savedState().version, m.savedState().hashSize); };
  using P = std::pair<std::int32_t, std::int32_t>;
  EXPECT_EQ(state(), P(0, 0));
  // Clearing counts as a change even when the map is empty, so the version rises while the table
  // size stays 0.
  m.clear();
  EXPECT_EQ(state(), P(1, 0));
  m.set(1, 1);
  EXPECT_EQ(state(), P(2, 3));
  m.set(1, 2);
  EXPECT_EQ(state(), P(3, 3));
  // An erase that finds nothing leaves the version alone, unlike setting an existing key above,
  // which raises it.
  EXPECT_FALSE(m.erase(5));
  EXPECT_EQ(state(), P(3, 3));
  EXPECT_TRUE(m.erase(1));
  EXPECT_EQ(state(), P(4, 3));
  m.clear();
  EXPECT_EQ(state(), P(5, 3));
  // Four more sets take the version from 5 to 9. The fourth entry no longer fits a table of 3,
  // which grows to 7.
  for (int k = 1; k <= 4; ++k) {
    m.set(k, k);
  }
  EXPECT_EQ(state(), P(9, 7));
}

TEST(SavedMap, HighestKey) {
  SavedMap<int, Decimal> m;
  EXPECT_EQ(m.highestKey(), nullptr);
  m.set(3, dec("40.1"));
  // The highest key goes in between the other two, so neither the first nor the last entry would
  // be the right answer.
  m.set(12, dec("5"));
  m.set(0, dec("7.5"));
  ASSERT_NE(m.highestKey(), nullptr);
  EXPECT_EQ(m.highestKey()->first, 12);
}

TEST(PersistentDataRules, RepairInitialValues) {
  // Each value is repaired on its own: a zero becomes the initial value and a usable one stays.
  // The result is true if at least one of the two changed.
  const struct {
    float shoot, move, shootAfter, moveAfter;
    bool changed;
  } cases[]{{0, 0, 0.5F, 3, true}, {0.2F, 0, 0.2F, 3, true}, {0, 4, 0.5F, 4, true}, {0.5F, 3, 0.5F, 3, false}};
  for (const auto& c : cases) {
    PersistentData d;
    d.ShootInterval = c.shoot;
    d.MoveSpeed = c.move;
    EXPECT_EQ(repairInitialValues(d), c.changed);
    EXPECT_EQ(d.ShootInterval, c.shootAfter);
    EXPECT_EQ(d.MoveSpeed, c.moveAfter);
    // The bubble distance is not touched here; repairBubbleDistance handles it separately, and a
    // second call to that finds nothing left to do.
    EXPECT_EQ(d.BubbleDistance, 0.0F);
  }
  PersistentData d;
  EXPECT_TRUE(repairBubbleDistance(d));
  EXPECT_EQ(d.BubbleDistance, 0.4F);
  EXPECT_FALSE(repairBubbleDistance(d));
}

TEST(PersistentDataRules, ResetsKeepWhatTheyMust) {
  PersistentData d = midGame();
  // Moved away from the initial 0.5 so that the reset can be seen.
  d.ShootInterval = 0.2F;
  resetWhenDying(d);
  EXPECT_TRUE(d.Items.empty());
  // Dying costs the potions and puts the shot interval back, while both finished levels stay.
  EXPECT_EQ(d.LevelsCompletedWithCoins.size(), 2U);
  EXPECT_EQ(d.ShootInterval, 0.5F);

  // Starting over also clears the levels and gives one life again, but the intro still counts as
  // seen.
  d.Lives = 0;
  resetAll(d);
  EXPECT_TRUE(d.IsIntroDisplayed);
  EXPECT_TRUE(d.LevelsCompletedWithCoins.empty());
  EXPECT_EQ(d.Lives, 1);
  EXPECT_EQ(d.MoveSpeed, 3.0F);
  EXPECT_EQ(d.BubbleDistance, 0.4F);
}

TEST(PersistentDataJson, RefusesAnythingButTheExactShape) {
  const auto good = toJson(midGame());
  // Both helpers change one field in a copy of a valid record, so the fault under test is the only
  // one in it.
  const auto with = [&](const char* key, const nlohmann::ordered_json& value) {
    auto j = good;
    j[key] = value;
    return j;
  };
  const auto without = [&](const char* key) {
    auto j = good;
    j.erase(key);
    return j;
  };
  // Some numbers sit just outside their type: 2147483648 is 2^31, one more than the largest int,
  // and 4294967296 is 2^32, which cut down to 32 bits would pass as 0 lives. 1e39 is above the
  // largest float, about 3.4e38.
  const struct {
    const char* name;
    nlohmann::ordered_json json;
    const char* reason;
  } cases[]{
      {"array", nlohmann::ordered_json::array(), "must be a JSON object"},
      {"unknown field", with("Coins", 1), "Coins: is not a field"},
      {"missing field", without("Lives"), "Lives: missing"},
      {"intro as number", with("IsIntroDisplayed", 1), "IsIntroDisplayed: must be true or false"},
      {"coins as number", with("LevelsCompletedWithCoins", {{"1", 12.5}}), "must be a string"},
      {"coins exponent", with("LevelsCompletedWithCoins", {{"1", "1e3"}}), "LevelsCompletedWithCoins[\"1\"]"},
      {"level with zero", with("LevelsCompletedWithCoins", {{"01", "1"}}), "\"01\" is not a level number"},
      {"level as word", with("LevelsCompletedWithCoins", {{"one", "1"}}), "\"one\" is not a level number"},
      {"level too big", with("LevelsCompletedWithCoins", {{"2147483648", "1"}}), "not a level number"},
      {"levels as list", with("LevelsCompletedWithCoins", nlohmann::ordered_json::array()), "must be an object"},
      {"item as text", with("Items", {{"HastePotion", "0.5"}}), "Items[\"HastePotion\"]: must be a number"},
      {"float too big", with("MoveSpeed", 1e39), "MoveSpeed: must be a number within the range"},
      {"float null", with("ShootInterval", nullptr), "ShootInterval: must be a number"},
      {"lives fraction", with("Lives", 1.5), "Lives: must be an integer"},
      {"lives too big", with("Lives", 4294967296LL), "Lives: is beyond the range"},
  };
  for (const auto& c : cases) {
    try {
      fromJson(c.json);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
    }
  }
  // The unchanged record must be accepted; without this, a reader that refused everything would
  // pass the cases above.
  EXPECT_EQ(fromJson(good), midGame());
}

// What one run of the tool leaves. The tests expect status 0 for success, 1 for a dump of a file
// that cannot be read and 2 for a wrong command line.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

ToolRun runTool(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = runSaveTool(args, in, out, err);
  return {status, out.str(), err.str()};
}

// Written exactly as dump prints it, with its spaces, field order and short floats, since one test
// compares the text itself. It must end in the closing brace: another test inserts a field just
// before it. Both maps were only filled, never changed, and the dump adds no SavedMapForm for
// them.
constexpr const char* kShape =
    R"({"IsIntroDisplayed": true, "LevelsCompletedWithCoins": {"1": "12.5", "3": "40.1"}, )"
    R"("Items": {"HastePotion": 0.5}, "ShootInterval": 0.5, "MoveSpeed": 3, "BubbleDistance": 0.4, "Lives": 1})";

TEST_F(SaveFolder, InspectorWritesAndDumpsTheShape) {
  const std::string file = (dir / "data.dat").string();
  const ToolRun write = runTool({"write", file}, kShape);
  EXPECT_EQ(write.status, 0) << write.err;
  EXPECT_EQ(loadPersistentData(file).data, midGame());

  const ToolRun dump = runTool({"dump", file});
  EXPECT_EQ(dump.status, 0);
  EXPECT_EQ(dump.out, std::string(kShape) + "\n");
  EXPECT_EQ(dump.err, "");
}

TEST_F(SaveFolder, InspectorDumpsANewGameForAnUnreadableFile) {
  const ToolRun dump = runTool({"dump", (dir / "missing.dat").string()});
  // A file that does not exist counts as a game not yet started: the dump succeeds with a new
  // game's values, and only the error stream names the file.
  EXPECT_EQ(dump.status, 0);
  EXPECT_EQ(nlohmann::ordered_json::parse(dump.out), toJson(PersistentData{}));
  EXPECT_NE(dump.err.find("missing.dat"), std::string::npos) << dump.err;
}

TEST_F(SaveFolder, InspectorSaysAnUnreadableFileCannotBeReadInsteadOfShowingANewGame) {
  const fs::path garbage = dir / "garbage.dat";
  std::ofstream(garbage) << "not a saved game at all";
  // The second path is the test's folder itself. In both cases the output has to stay empty, so
  // that nobody takes a new game's values for the contents of the file.
  for (const fs::path& file : {garbage, dir}) {
    const ToolRun dump = runTool({"dump", file.string()});
    EXPECT_EQ(dump.status, 1) << file;
    EXPECT_EQ(dump.out, "") << file;
    EXPECT_NE(dump.err.find("cannot read the saved game"), std::string::npos) << dump.err;
  }
}

TEST_F(SaveFolder, InspectorRefusesBadInputAndKeepsTheFile) {
  const fs::path file = dir / "data.dat";
  savePersistentData(file, midGame());
  const auto before = readBytes(file);
  const struct {
    const char* input;
    const char* reason;
  } cases[]{
      {"{", "not valid JSON"},
      {R"({"IsIntroDisplayed": true, "IsIntroDisplayed": false})", "\"IsIntroDisplayed\" appears twice"},
      {R"({"IsIntroDisplayed": true, "LevelsCompletedWithCoins": {"1": "1", "1": "2"}})", "\"1\" appears twice"},
      {R"({"IsIntroDisplayed": "yes"})", "not a saved game"},
  };
  for (const auto& c : cases) {
    const ToolRun run = runTool({"write", file.string()}, c.input);
    EXPECT_NE(run.status, 0) << c.input;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.input << ": " << run.err;
  }
  // Compared once after all the refused inputs, so none of them may have touched the existing
  // save.
  EXPECT_EQ(readBytes(file), before);

  const ToolRun intoFolder = runTool({"write", dir.string()}, kShape);
  EXPECT_NE(intoFolder.status, 0);
  EXPECT_NE(intoFolder.err.find("cannot save"), std::string::npos) << intoFolder.err;

  // A command without its file and an unknown command are both errors of usage.
  EXPECT_EQ(runTool({"dump"}).status, 2);
  EXPECT_EQ(runTool({"load", file.string()}).status, 2);
}

}  // namespace

namespace {

constexpr float kMaxFloat = std::numeric_limits<float>::max();

// What the inspector must give back byte for byte: every float a file can hold and maps
// in the states the game leaves them in.
struct RoundTripCase {
  const char* name;
  // Builds the record when the test runs, by the same sets and erases as in play, because a map's
  // saved bytes depend on its history and not only on its entries.
  std::function<PersistentData()> make;
};

PersistentData withFloats(float shoot, float move, float distance) {
  PersistentData d = midGame();
  d.ShootInterval = shoot;
  d.MoveSpeed = move;
  d.BubbleDistance = distance;
  return d;
}

// Plain JSON has no infinities or NaNs, and a minus sign on zero is easily lost, so each needs a
// form in the dump that the tool can read back.
const RoundTripCase kRoundTrips[]{
    {"LargestFloats", [] { return withFloats(kMaxFloat, -kMaxFloat, std::numeric_limits<float>::denorm_min()); }},
    {"Infinities",
     [] { return withFloats(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 0.4F); }},
    {"NaNs",
     [] {
       // Four different bit patterns, all of them NaN: the default quiet one, one with the sign
       // set, a signalling one and one with extra payload bits. Writing a single standard NaN back
       // would change the bytes.
       PersistentData d = withFloats(std::numeric_limits<float>::quiet_NaN(), std::bit_cast<float>(0xffc00000U),
                                     std::bit_cast<float>(0x7f800001U));
       d.Items.set("SpeedPotion", std::bit_cast<float>(0xffc01234U));
       return d;
     }},
    {"NegativeZero", [] { return withFloats(-0.0F, 3, 0.4F); }},
    {"PotionShareUpdatedEverySecond",
     [] {
       PersistentData d = midGame();
       // Sets one key 60 times, with shares from 1 down to 1/60. The map still has one entry, but
       // each set raises its version, and the version is saved.
       for (int tick = 0; tick < 60; ++tick) {
         d.Items.set("HastePotion", 1.0F - static_cast<float>(tick) / 60);
       }
       return d;
     }},
    {"PotionRemovedAndAnotherAdded",
     [] {
       PersistentData d = midGame();
       d.Items.set("SpeedPotion", 1);
       // Frees the first slot, which LongShotPotion then takes, so it comes before SpeedPotion
       // although it was added later.
       d.Items.erase("HastePotion");
       d.Items.set("LongShotPotion", 1);
       return d;
     }},
    {"LevelsClearedByStartOver",
     [] {
       PersistentData d = midGame();
       resetAll(d);
       return d;
     }},
};

// SaveFolder is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class InspectorRoundTrip : public SaveFolder, public testing::WithParamInterface<RoundTripCase> {};

TEST_P(InspectorRoundTrip, WhatDumpPrintsWritesBackToTheSameBytes) {
  const fs::path original = dir / "data.dat";
  const fs::path copy = dir / "copy.dat";
  // The record goes to a file, is dumped as text, and that text is written to a second file. The
  // files are compared as bytes, because a NaN is not equal to itself and would fail a comparison
  // of values.
  savePersistentData(original, GetParam().make());
  const ToolRun dump = runTool({"dump", original.string()});
  ASSERT_EQ(dump.err, "");
  const ToolRun write = runTool({"write", copy.string()}, dump.out);
  ASSERT_EQ(write.status, 0) << write.err << "\n" << dump.out;
  EXPECT_EQ(readBytes(copy), readBytes(original)) << dump.out;
}

INSTANTIATE_TEST_SUITE_P(Saves, InspectorRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const testing::TestParamInfo<RoundTripCase>& p) { return std::string(p.param.name); });

TEST_F(SaveFolder, InspectorWritesDotNetFilesBackToTheSameBytes) {
  for (const std::string& name : kDotNetCases) {
    if (name.starts_with("null_")) {
      continue;  // the game never writes a null map: it writes an empty one
    }
    const ToolRun dump = runTool({"dump", (kFixtures / (name + ".dat")).string()});
    const ToolRun write = runTool({"write", (dir / "back.dat").string()}, dump.out);
    ASSERT_EQ(write.status, 0) << name << ": " << write.err;
    // The same back.dat is overwritten for each case, so it is compared before the next one
    // starts.
    EXPECT_EQ(readBytes(dir / "back.dat"), readBytes(kFixtures / (name + ".dat"))) << name << ": " << dump.out;
  }
}

TEST_F(SaveFolder, InspectorRefusesAMapFormThatCannotBe) {
  const struct {
    const char* form;
    const char* reason;
  } cases[]{
      {R"({"Items": {"version": 3, "hashSize": 0}})", "a hashSize of 0 cannot hold 1 entries"},
      {R"({"Items": {"version": 3}})", "Items: must be an object of \"version\" and \"hashSize\""},
      {R"({"Coins": {"version": 3, "hashSize": 3}})", "Coins: is not a map"},
      {R"({"Items": {"version": 1.5, "hashSize": 3}})", "Items.version: must be an integer"},
  };
  for (const auto& c : cases) {
    std::string input = kShape;
    // Puts the extra field before the closing brace of the shape. The shape holds one item, which
    // is why a hashSize of 0 for Items is refused.
    input.insert(input.size() - 1, std::string(", \"SavedMapForm\": ") + c.form);
    const ToolRun run = runTool({"write", (dir / "data.dat").string()}, input);
    EXPECT_NE(run.status, 0) << c.form;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.form << ": " << run.err;
  }
  // No file may appear, as the input has to be checked in full before anything is written.
  EXPECT_FALSE(fs::exists(dir / "data.dat"));
}

// Values a damaged or edited save may hold, and what the first-frame rules make of them.
struct RepairCase {
  const char* name;
  float saved;
  bool repaired;
};

const RepairCase kRepairs[]{
    {"Zero", 0, true},
    {"NaN", std::numeric_limits<float>::quiet_NaN(), true},
    {"Infinity", std::numeric_limits<float>::infinity(), true},
    {"MinusInfinity", -std::numeric_limits<float>::infinity(), true},
    {"Negative", -3, true},
    {"Huge", 1e30F, true},
    {"LargestFloat", kMaxFloat, true},
    {"Tiny", 1e-3F, false},
    {"TenTimesAPotion", 6.5F, false},
};

class SavedHeroValues : public testing::TestWithParam<RepairCase> {};

TEST_P(SavedHeroValues, AreRepairedLikeANewGamesZero) {
  PersistentData d;
  d.ShootInterval = d.MoveSpeed = d.BubbleDistance = GetParam().saved;
  EXPECT_EQ(repairInitialValues(d), GetParam().repaired);
  EXPECT_EQ(repairBubbleDistance(d), GetParam().repaired);
  // An expected NaN never reaches the comparisons below, where it would be unequal to itself,
  // because a saved NaN is repaired.
  const auto expect = [&](float initial) { return GetParam().repaired ? initial : GetParam().saved; };
  EXPECT_EQ(d.ShootInterval, expect(0.5F));
  EXPECT_EQ(d.MoveSpeed, expect(3));
  EXPECT_EQ(d.BubbleDistance, expect(0.4F));
  // The same rule for a bare speed, without a record to change.
  EXPECT_EQ(usableMoveSpeed(GetParam().saved), expect(3));
}

INSTANTIATE_TEST_SUITE_P(Saves, SavedHeroValues, testing::ValuesIn(kRepairs),
                         [](const testing::TestParamInfo<RepairCase>& p) { return std::string(p.param.name); });

TEST(PersistentDataRules, RepairCoinsPlaysAPurseBelowNothingAsAnEmptyOne) {
  PersistentData d;
  d.LevelsCompletedWithCoins.set(1, dec("-5"));
  d.LevelsCompletedWithCoins.set(2, dec("2.6"));
  d.LevelsCompletedWithCoins.set(3, dec("0"));
  // Returns the levels it changed. A purse of exactly 0 is not among them, and the level at -5
  // keeps its entry with 0 coins, so it still counts as completed.
  EXPECT_EQ(repairCoins(d), (std::vector<int>{1}));
  EXPECT_TRUE(d.LevelsCompletedWithCoins.find(1)->isZero());
  EXPECT_EQ(*d.LevelsCompletedWithCoins.find(2), dec("2.6"));
  // A second pass finds nothing, so the repair can be repeated without harm.
  EXPECT_TRUE(repairCoins(d).empty());
}

TEST(PersistentDataRules, RepairItemsKeepsOnlyPotionsWithAShareLeft) {
  PersistentData d;
  d.Items.set("HastePotion", 5);
  d.Items.set("../../scenes/Menu", 1);
  d.Items.set("Prefabs:Items", 1);
  d.Items.set("SpeedPotion", std::numeric_limits<float>::quiet_NaN());
  d.Items.set("LongShotPotion", 0.25F);
  // Lists only what was removed, in the map's order: two names that are no potions and a potion
  // whose share is not a number. HastePotion is cut from 5 to 1 and stays, without being listed.
  EXPECT_EQ(repairItems(d), (std::vector<std::string>{"../../scenes/Menu", "Prefabs:Items", "SpeedPotion"}));
  ASSERT_EQ(d.Items.size(), 2U);
  EXPECT_EQ(*d.Items.find("HastePotion"), 1.0F);
  EXPECT_EQ(*d.Items.find("LongShotPotion"), 0.25F);
  EXPECT_TRUE(repairItems(d).empty());
}

}  // namespace

namespace {

TEST_F(SaveFolder, InspectorNamesAFifoWithoutWaitingOnIt) {
  const fs::path fifo = dir / "data.dat";
  testing_support::makeFifo(fifo);
  // Opening a FIFO to read normally waits until someone opens it to write, so the tool has to find
  // out what the file is without such an open. Both commands run inside the guard, since reading
  // and saving each meet the file in their own way.
  testing_support::expectNoWaitOnFifo(fifo, [&] {
    const ToolRun dump = runTool({"dump", fifo.string()});
    EXPECT_EQ(dump.status, 1);
    EXPECT_EQ(dump.out, "");
    EXPECT_NE(dump.err.find("is a FIFO"), std::string::npos) << dump.err;
    const ToolRun write = runTool({"write", fifo.string()}, kShape);
    EXPECT_NE(write.status, 0);
    EXPECT_NE(write.err.find("is a FIFO"), std::string::npos) << write.err;
  });
  // A save that replaced its target would have left a regular file here.
  EXPECT_TRUE(fs::is_fifo(fifo)) << "left as it was";
}

}  // namespace
