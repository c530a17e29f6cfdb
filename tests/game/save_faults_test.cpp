// A saved game that is damaged, edited or cannot be written, met by the game as a player
// meets it: the game goes on, says what happened where it matters, and loses nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/log.h"
#include "platform/object.h"
#include "shared/game_data.h"
#include "shared/scene_switcher.h"
#include "shared/variables.h"
#include "support/fifo.h"
#include "support/game_world.h"
#include "support/temp_assets.h"
#include "ui/save_notice.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameWorld;

// Read as binary, so a comparison sees the exact bytes. A file that cannot be opened gives an
// empty string.
std::string readText(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Counts lines, not occurrences. The fixture clears the log first, so the count covers the running
// test alone.
long loggedWith(const std::string& words) {
  const auto& lines = eng::loggedLines();
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(words) != std::string::npos; });
}

// A scene of nothing but the saved game, in a data folder of the test's own.
class SavedGameScene : public testing::Test {
 protected:
  SavedGameScene() {
    // Two scenes alike: Saving is where the tests run, and Menu gives GoToMenu somewhere to go.
    assets.write("scenes/Saving.json", R"({"objects": [{"name": "GameData", "components": [{"type": "GameData"}]}]})");
    assets.write("scenes/Menu.json", R"({"objects": [{"name": "GameData", "components": [{"type": "GameData"}]}]})");
    eng::clearLoggedLines();
  }
  // Kept out of the constructor so that a test can first put a damaged file, a folder or a FIFO
  // where the save belongs. It can also be called again after game.reset() to start anew on the
  // same folder.
  void start() {
    game = std::make_unique<GameWorld>(assets.root(), 1, data.path);
    game->load("Saving");
    game->driver.step();
    ASSERT_NE(GameData::Data, nullptr);
  }
  fs::path file() const { return data.path / GameData::kFileName; }
  std::string notice() { return saveNoticeText(game->world); }

  // Members are destroyed in reverse order, so the game is gone before the folders it reads and
  // writes.
  testing_support::TempAssets assets;
  testing_support::TempFolder data;
  std::unique_ptr<GameWorld> game;
};

TEST_F(SavedGameScene, AnUnreadableSaveIsKeptAsideAndThePlayerToldWhereOnce) {
  std::ofstream(file(), std::ios::binary) << "not a save at all";
  start();
  const fs::path aside = GameData::Data->keptAside();
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(aside.parent_path(), data.path);
  EXPECT_TRUE(aside.filename().string().starts_with("data.dat.unreadable-")) << aside;
  EXPECT_EQ(readText(aside), "not a save at all") << "kept as it was";
  EXPECT_NE(notice().find("could not be read, so a new game has started"), std::string::npos) << notice();
  EXPECT_NE(notice().find(aside.string()), std::string::npos) << "says where: " << notice();

  // A value of the new game's own, to tell its save from the old file when both are read back
  // below.
  GameData::Data->Lives = 1;
  GameData::Data->Save();
  game->driver.stepSeconds(13);
  EXPECT_EQ(notice(), "") << "said once, then gone";
  EXPECT_EQ(loadPersistentData(game->dataFile(GameData::kFileName)).data.Lives, 1);
  EXPECT_EQ(readText(aside), "not a save at all") << "the new game's save leaves the old file alone";
  EXPECT_EQ(loggedWith("kept as"), 1);
}

TEST_F(SavedGameScene, ASaveThatCannotBeWrittenIsSaidOnceAndTriedAgainAtTheNextSave) {
  // With something inside it, the folder cannot simply be replaced by a file, so every save fails
  // until the test removes it.
  fs::create_directories(file() / "someone's folder");
  start();
  EXPECT_NE(notice().find("could not be read, so a new game has started"), std::string::npos)
      << "told at the start, not only at the first save: " << notice();
  for (int second = 0; second < 10; ++second) {  // a potion saves once a second
    // The value shrinks with each pass, from 1 to 51/60, so no two saves hold the same data.
    GameData::Data->Items.set("SpeedPotion", 1.0F - static_cast<float>(second) / 60);
    GameData::Data->Save();
    GameData::WaitForWriter();  // a frame of the game lasts long enough; a headless one may not
    game->driver.stepSeconds(1);
    if (second == 0) {
      EXPECT_NE(notice().find("Progress is not being saved"), std::string::npos) << notice();
      EXPECT_NE(notice().find("is a folder"), std::string::npos) << notice();
    }
  }
  // Ten seconds have passed since the first failure. Had each failed save put its notice up again,
  // the last one would still be showing.
  EXPECT_EQ(notice(), "") << "one notice, not one a save";
  EXPECT_EQ(loggedWith("could not be saved"), 1) << "the log says it once";
  EXPECT_TRUE(fs::is_directory(file() / "someone's folder")) << "the folder is left alone";

  // The way is clear again, and a plain Save has to be enough, without a restart.
  fs::remove_all(file());
  GameData::Data->Save();
  GameData::WaitForWriter();
  // The step comes after the writer has finished, so the game can take up the result and show it.
  game->driver.step();
  EXPECT_EQ(notice(), "Progress is being saved again.");
  EXPECT_EQ(loadPersistentData(game->dataFile(GameData::kFileName)).status, LoadStatus::Loaded);
  EXPECT_EQ(loggedWith("saved again"), 1);
}

TEST_F(SavedGameScene, LeavingASceneWaitsForItsSavesToBeOnTheDisk) {
  start();
  // Nothing steps or waits between the saves, so the writer can fall behind. Only a wait for the
  // last of them makes sure that 300 is on the disk.
  for (int n = 1; n <= 300; ++n) {
    GameData::Data->Lives = n;
    GameData::Data->Save();
  }
  SceneSwitcher(game->world).GoToMenu();
  EXPECT_EQ(loadPersistentData(file()).data.Lives, 300) << "on the disk as the next scene is asked for";
}

TEST_F(SavedGameScene, QuittingDuringABurstOfSavesLeavesTheLastOneWhole) {
  start();
  for (int n = 1; n <= 300; ++n) {
    GameData::Data->Lives = n;
    GameData::Data->Save();
  }
  // file() is built from the data folder and not from the game, so it can still be used after
  // this.
  game.reset();  // quit at once, saves still being written
  const LoadResult saved = loadPersistentData(file());
  EXPECT_EQ(saved.status, LoadStatus::Loaded) << saved.reason;
  EXPECT_EQ(saved.data.Lives, 300);
  EXPECT_EQ(fs::directory_iterator(data.path)->path().filename(), GameData::kFileName) << "nothing else left";
}

TEST_F(SavedGameScene, AFifoInPlaceOfTheSaveIsNotWaitedOnAndThePlayerIsToldAtTheStart) {
  testing_support::makeFifo(file());
  // Opening a FIFO to read normally blocks until something opens it to write, so a careless load
  // would hang the start. The whole start therefore runs under the check.
  testing_support::expectNoWaitOnFifo(file(), [&] { start(); });
  EXPECT_NE(notice().find("is a FIFO"), std::string::npos) << notice();
  EXPECT_NE(notice().find("Progress cannot be saved until it is a file again"), std::string::npos) << notice();
}

// Two copies of the game started on one data folder (a double click on the launcher): the
// second must not save, or its older record overwrites the progress the first one makes.
TEST_F(SavedGameScene, ASecondCopyOnTheSameFolderSavesNothingAndSaysSo) {
  start();
  GameData::Data->Lives = 2;
  GameData::Data->Save();
  // The second copy must find these 2 lives on the disk, so the write has to be finished before it
  // loads.
  GameData::WaitForWriter();

  // What the first copy is writing just now, and a file it cannot read: the second leaves both.
  const fs::path writing = data.path / ".data.dat.Ab12Cd";
  std::ofstream(writing) << "half a save";
  auto second = std::make_unique<GameWorld>(assets.root(), 2, data.path);
  // Both copies run in one process and share this static pointer. The first copy's is kept here
  // and put back once the second is gone.
  auto* firstData = GameData::Data;
  GameData::Data = nullptr;  // each copy is its own program with its own saved game
  second->load("Saving");
  second->driver.step();
  GameData* secondData = GameData::Data;
  ASSERT_NE(secondData, nullptr);
  EXPECT_TRUE(secondData->savingLeftToAnotherCopy());
  EXPECT_NE(saveNoticeText(second->world).find("Another copy of the game is already open"), std::string::npos);
  EXPECT_EQ(secondData->Lives, 2) << "it still shows the progress it found";
  EXPECT_TRUE(fs::exists(writing)) << "the first copy's temporary file is left to it";
  secondData->Lives = 1;
  secondData->Save();
  // Gives a mistaken write time to land; without the wait the file could still say 2 merely
  // because the write was late.
  GameData::WaitForWriter();
  EXPECT_EQ(loadPersistentData(file()).data.Lives, 2) << "the second copy wrote nothing";
  second.reset();

  GameData::Data = firstData;
  // Closing the second copy must not take the folder away from the first, which still has to save
  // below.
  EXPECT_FALSE(firstData->savingLeftToAnotherCopy());
  firstData->Lives = 3;
  firstData->Save();
  GameData::WaitForWriter();
  EXPECT_EQ(loadPersistentData(file()).data.Lives, 3) << "the first copy goes on saving";
  game.reset();

  start();  // the folder is free again once the first copy has quit
  EXPECT_FALSE(GameData::Data->savingLeftToAnotherCopy());
}

// The file itself is well formed and loads, so the bad values have to be caught one by one. The
// test then plays with them, walking and shooting, and reads back what the game has saved.
TEST(SaveFaults, OutOfRangeValuesAndUnknownItemsArePlayedAsANewGamesValues) {
  GameWorld g;
  PersistentData damaged;
  damaged.IsIntroDisplayed = true;
  // Three different kinds of bad number: infinity, NaN and a finite value far out of range, which
  // a check for finite numbers alone would let through.
  damaged.ShootInterval = std::numeric_limits<float>::infinity();
  damaged.MoveSpeed = std::numeric_limits<float>::quiet_NaN();
  damaged.BubbleDistance = -1e30F;
  // Two names that are no items, one of them a path leading out of its folder, beside a real one
  // that has to survive.
  damaged.Items.set("../../scenes/Menu", 1);
  damaged.Items.set("Prefabs:Items", 1);
  damaged.Items.set("SpeedPotion", 1);
  damaged.Lives = 1;
  savePersistentData(g.dataFile(GameData::kFileName), damaged);

  g.load("Level1");
  ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 10)) << "the walk-in ends";
  eng::Object* hero = g.world.find("Player");
  ASSERT_NE(hero, nullptr);
  const float startX = hero->position().x;
  g.driver.hold(eng::Key::D, 0.5F);
  g.driver.press(eng::Key::E);
  g.driver.stepSeconds(1.5F);

  EXPECT_EQ(g.world.sceneName(), "Level1") << "the level goes on";
  // Looked up afresh, since the object found before the walk may not have lasted through it.
  hero = g.world.find("Player");
  ASSERT_NE(hero, nullptr);
  // A NaN speed would spread to the position with the first move, and every later comparison with
  // it would be false.
  EXPECT_TRUE(std::isfinite(hero->position().x));
  EXPECT_GT(hero->position().x, startX + 0.5F) << "the Hero walks";
  // Read from the disk and not from memory, so the repaired values must have been saved as well as
  // used.
  const PersistentData onDisk = loadPersistentData(g.dataFile(GameData::kFileName)).data;
  EXPECT_EQ(onDisk.ShootInterval, 0.5F);
  EXPECT_EQ(onDisk.MoveSpeed, 4.0F) << "the speed potion kept its effect";
  EXPECT_EQ(onDisk.BubbleDistance, 0.4F) << "the first bubble repaired its range";
  // Of the three items written, the two unknown names are gone and SpeedPotion is left.
  EXPECT_EQ(onDisk.Items.size(), 1U);
  EXPECT_TRUE(onDisk.Items.contains("SpeedPotion"));
}

}  // namespace
