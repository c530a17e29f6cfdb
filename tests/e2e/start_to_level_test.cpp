// From the first scene to a level, the way a player goes: the loading screen, the menu,
// a touch on the screen, the level selection and its next level; the saved game and the
// music object come along from the menu, one of each.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/sound_source.h"
#include "platform/decimal.h"
#include "platform/object.h"
#include "shared/game_data.h"
#include "shared/persistent_data.h"
#include "shared/variables.h"
#include "support/game_world.h"

namespace {

using testing_support::GameWorld;

// Drives a game world in this process from the loading screen to a level, starting from a save
// file prepared by the test. The save is written before Loading is loaded, and what it holds
// decides where the menu leads: to the level selection with levels done, straight to Level1
// without. reach() steps the game until the named scene is current and gives false if the time
// runs out first.
bool reach(GameWorld& g, const std::string& scene, float seconds) {
  return g.driver.runUntil([&] { return g.world.sceneName() == scene; }, seconds);
}

int countTagged(GameWorld& g, const std::string& tag) { return static_cast<int>(g.world.findAllWithTag(tag).size()); }

// A missing object counts as not playing; one that exists must carry a SoundSource.
bool playing(GameWorld& g, const std::string& track) {
  eng::Object* o = g.world.find(track);
  return o && o->get<eng::SoundSource>()->isPlaying();
}

TEST(StartToLevelTest, LoadingMenuLevelSelectionThenTheNextLevel) {
  GameWorld g;
  PersistentData save;
  save.IsIntroDisplayed = true;
  // With levels 1 to 3 done, level 4 is the next one open, the button clicked below.
  for (int level = 1; level <= 3; ++level) save.LevelsCompletedWithCoins.set(level, *eng::Decimal::parse("2.5"));
  savePersistentData(g.dataFile("data.dat"), save);

  g.load("Loading");
  ASSERT_TRUE(reach(g, "Menu", 10));
  // A Ref turns false once its object is destroyed, so the check in Level4 tells the first music
  // object from a later replacement.
  eng::Ref<eng::Object> music = g.world.find("SoundControl");
  ASSERT_TRUE(music);
  g.driver.stepSeconds(1.5f);
  EXPECT_TRUE(playing(g, "AuMenu"));

  g.driver.click("BtnScreen");
  ASSERT_TRUE(reach(g, "Levels", 3));
  g.driver.stepSeconds(1.5f);
  EXPECT_TRUE(playing(g, "AuMenu")) << "the level selection keeps the menu's music";

  g.driver.click("BtnLevel4");
  ASSERT_TRUE(reach(g, "Level4", 3));
  // One more frame after the scene's name has changed, before the level's state and music are
  // read.
  g.driver.step();
  EXPECT_EQ(Variables::Levels::CurrentLevel, 4);
  EXPECT_TRUE(music) << "the first music object stays for the whole run";
  EXPECT_EQ(countTagged(g, "music"), 1);
  EXPECT_TRUE(playing(g, "AuLevels01"));
  EXPECT_FALSE(playing(g, "AuMenu"));
  int saves = 0;
  // Looks through every object for the component, so a second saved-game holder would be counted
  // whatever its name or tag.
  g.world.forEachObject([&](eng::Object& o) { saves += o.get<GameData>() != nullptr; });
  EXPECT_EQ(saves, 1);
  ASSERT_NE(GameData::Data, nullptr);
  EXPECT_EQ(GameData::Data->LevelsCompletedWithCoins.size(), 3u);
  EXPECT_NE(g.world.find("Player"), nullptr);
}

TEST(StartToLevelTest, WithTheIntroSeenAndNoLevelDoneTheMenuLeadsToLevel1) {
  GameWorld g;
  PersistentData save;
  save.IsIntroDisplayed = true;
  savePersistentData(g.dataFile("data.dat"), save);
  g.load("Loading");
  ASSERT_TRUE(reach(g, "Menu", 10));
  g.driver.stepSeconds(1.5f);
  g.driver.click("BtnScreen");
  ASSERT_TRUE(reach(g, "Level1", 3));
  // Read back from the file, not from the game's memory, so it shows what reached the disk.
  EXPECT_EQ(loadPersistentData(g.dataFile("data.dat")).data.Lives, 1);
}

}  // namespace
