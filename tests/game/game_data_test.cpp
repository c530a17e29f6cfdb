// The saved game in memory: one GameData for the whole run, loaded once, written whole
// at every Save, and the two resets.
#include <gtest/gtest.h>

#include <fstream>

#include "shared/game_data.h"
#include "support/game_world.h"
#include "support/temp_assets.h"

namespace {

using testing_support::GameWorld;
using testing_support::TempAssets;

// Plays the life of the save against a real file: scenes holding a GameData are loaded, the static
// GameData::Data is changed in memory, and the file is read back to see what was written. The
// world is made by start() and not by SetUp, because the data file's path comes from the world and
// some tests must put files there before the first load. Once a GameData exists, later loads keep
// it and its values.
class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.write("scenes/First.json", R"({"objects": [{"name": "GameData", "components": [{"type": "GameData"}]}]})");
    assets.write("scenes/Second.json",
                 R"({"objects": [{"name": "GameData", "components": [{"type": "GameData"}]}, {"name": "Other"}]})");
  }
  // Reads the file again at each call, so a comparison with it shows what was saved and not what
  // GameData holds in memory.
  PersistentData onDisk() { return loadPersistentData(game->dataFile("data.dat")).data; }
  void start() { game = std::make_unique<GameWorld>(assets.root()); }

  TempAssets assets;
  std::unique_ptr<GameWorld> game;
};

TEST_F(GameDataTest, NewInstallStartsANewGameAndSaveWritesTheWholeRecord) {
  start();
  game->load("First");
  ASSERT_NE(GameData::Data, nullptr);
  // The cast compares only the saved record, the PersistentData part of GameData, with a default
  // one.
  EXPECT_EQ(static_cast<PersistentData&>(*GameData::Data), PersistentData{});
  EXPECT_TRUE(GameData::Data->refusedReason().empty()) << "a missing file is a new game, not a fault";
  GameData::Data->LevelsCompletedWithCoins.set(1, *eng::Decimal::parse("2.6"));
  GameData::Data->Lives = 1;
  GameData::Data->Save();
  PersistentData saved = onDisk();
  ASSERT_NE(saved.LevelsCompletedWithCoins.find(1), nullptr);
  EXPECT_EQ(saved.LevelsCompletedWithCoins.find(1)->toString(), "2.6");
  EXPECT_EQ(saved.Lives, 1);
}

TEST_F(GameDataTest, ASecondGameDataRemovesItselfAndDoesNotReload) {
  start();
  game->load("First");
  GameData* first = GameData::Data;
  first->Lives = 7;  // in memory only
  PersistentData other;
  other.Lives = 3;
  // Memory now says 7 lives and the file 3, so the value after the second load tells which of the
  // two was used.
  savePersistentData(game->dataFile("data.dat"), other);
  game->load("Second");
  // The second scene brings a GameData of its own; a frame passes before the copies are counted,
  // so that its removal can take effect.
  game->driver.step();
  EXPECT_EQ(GameData::Data, first);
  EXPECT_EQ(GameData::Data->Lives, 7) << "the file is read once per run";
  int copies = 0;
  game->world.forEachObject([&](eng::Object& o) { copies += o.get<GameData>() != nullptr; });
  EXPECT_EQ(copies, 1);
  EXPECT_NE(game->world.find("Other"), nullptr);
}

TEST_F(GameDataTest, ResetsKeepWhatTheyMustAndSave) {
  start();
  game->load("First");
  GameData& d = *GameData::Data;
  // Each value set here differs from what a reset gives, for example a shoot interval of 0.2
  // against 0.5, so an untouched field would show.
  d.IsIntroDisplayed = true;
  d.LevelsCompletedWithCoins.set(1, *eng::Decimal::parse("3.5"));
  d.Items.set("HastePotion", 0.5f);
  d.ShootInterval = 0.2f;
  d.MoveSpeed = 4;
  d.BubbleDistance = 0.65f;

  // No Save() follows either reset: the file is read straight after, so the reset itself has to
  // write it.
  d.ResetWhenDying();
  PersistentData afterDeath = onDisk();
  EXPECT_TRUE(afterDeath.Items.empty());
  EXPECT_NE(afterDeath.LevelsCompletedWithCoins.find(1), nullptr) << "completed levels stay";
  EXPECT_EQ(afterDeath.ShootInterval, 0.5f);
  EXPECT_EQ(afterDeath.MoveSpeed, 3.0f);
  EXPECT_EQ(afterDeath.BubbleDistance, 0.4f);

  // The first reset emptied the items, so one is put back to give ResetAll something to clear.
  d.Items.set("SpeedPotion", 1.0f);
  d.ResetAll();
  PersistentData afterReset = onDisk();
  EXPECT_TRUE(afterReset.IsIntroDisplayed) << "a new game does not replay the intro";
  EXPECT_TRUE(afterReset.LevelsCompletedWithCoins.empty());
  EXPECT_TRUE(afterReset.Items.empty());
  EXPECT_EQ(afterReset.Lives, 1);
}

TEST_F(GameDataTest, AForeignFileIsANewGameWithAReasonAndIsReplacedByTheNextSave) {
  start();
  std::ofstream(game->dataFile("data.dat"), std::ios::binary) << "not a save at all";
  game->load("First");
  EXPECT_EQ(static_cast<PersistentData&>(*GameData::Data), PersistentData{});
  EXPECT_FALSE(GameData::Data->refusedReason().empty());
  GameData::Data->Lives = 1;
  GameData::Data->Save();
  // Loaded, and not merely equal values, shows that the foreign bytes were replaced by a record
  // the loader accepts.
  EXPECT_EQ(loadPersistentData(game->dataFile("data.dat")).status, LoadStatus::Loaded);
}

TEST_F(GameDataTest, TemporaryFilesOfInterruptedSavesAreRemovedAtStart) {
  start();
  // Both names are the data file's name with a leading dot and a six-character ending. The one
  // below ends in seven characters, so it must survive: matching the prefix alone would delete it.
  for (const char* name : {".data.dat.Ab12Cd", ".data.dat.zz99ZZ"})
    std::ofstream(game->dataFile(name), std::ios::binary) << "half a save";
  std::ofstream(game->dataFile(".data.dat.notmine"), std::ios::binary) << "another program's";
  game->load("First");
  EXPECT_FALSE(std::filesystem::exists(game->dataFile(".data.dat.Ab12Cd")));
  EXPECT_FALSE(std::filesystem::exists(game->dataFile(".data.dat.zz99ZZ")));
  EXPECT_TRUE(std::filesystem::exists(game->dataFile(".data.dat.notmine")));
}

}  // namespace
