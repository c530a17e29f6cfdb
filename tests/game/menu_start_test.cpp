// The main menu: each visit clears the run-time flags and shows the version; a touch on
// the screen starts the game where the save says; the music switch, credits and exit.
#include <gtest/gtest.h>

#include <string>

#include "menu_test_support.h"
#include "platform/audio/audio.h"
#include "platform/log.h"
#include "platform/services/app_facts.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "shared/game_data.h"
#include "shared/variables.h"

namespace {

using testing_support::GameWorld;

// Longer than the fade needs: reachScene returns as soon as the scene changes, while the
// missing-scene branch and the saved-life test step through the whole time.
constexpr float kFadeSeconds = 3;

TEST(MenuStartTest, ClearsTheRunTimeFlagsAndShowsTheVersion) {
  GameWorld g;
  // Each flag starts as the opposite of what is expected below, so a menu that left one alone
  // would fail here.
  Variables::Player::MovePlayerRight = true;
  Variables::Player::ControlsEnabled = true;
  Variables::UI::IsExitScreenOpen = true;
  Variables::UI::IsMarketOpen = true;
  Variables::UI::IsGamePaused = true;
  Variables::Levels::IsLevelComplete = true;
  g.load("Menu");
  g.driver.step();
  EXPECT_FALSE(Variables::Player::MovePlayerRight);
  EXPECT_FALSE(Variables::Player::ControlsEnabled);
  EXPECT_FALSE(Variables::UI::IsExitScreenOpen);
  EXPECT_FALSE(Variables::UI::IsMarketOpen);
  EXPECT_FALSE(Variables::UI::IsGamePaused);
  EXPECT_FALSE(Variables::Levels::IsLevelComplete);
  EXPECT_EQ(g.world.find("TxtVersion")->get<eng::Label>()->text, "v" + eng::AppFacts::version());
}

// A saved record and the scene that a press on the start button must lead to from it.
struct StartCase {
  const char* name;
  PersistentData save;
  const char* scene;
};

class MenuStartWhereTheSaveSays : public ::testing::TestWithParam<StartCase> {};

TEST_P(MenuStartWhereTheSaveSays, AfterTheFade) {
  GameWorld g;
  // The save has to be on disk before the scene loads. The log is emptied too, so that a "does not
  // exist" line found later belongs to this case.
  menu_test::writeSave(g, GetParam().save);
  eng::clearLoggedLines();
  g.load("Menu");
  g.driver.stepSeconds(1.5f);  // the scene's own fade from black
  g.driver.click("BtnScreen");
  g.driver.stepFrames(3);
  EXPECT_EQ(g.world.sceneName(), "Menu") << "the scene changes only once the screen is black";
  std::string scene = GetParam().scene;
  if (g.world.sceneExists(scene)) {
    EXPECT_TRUE(menu_test::reachScene(g, scene, kFadeSeconds));
  } else {
    // A build without that scene says so and stays in the menu.
    g.driver.stepSeconds(kFadeSeconds);
    EXPECT_TRUE(menu_test::logged("\"" + scene + "\" does not exist"));
    EXPECT_EQ(g.world.sceneName(), "Menu");
  }
}

// The intro flag is decisive: with levels 1 and 2 done but the intro unseen, the intro still comes
// first. Once it is seen, an empty map leads to Level1 and a filled one to the level selection,
// and an entry under key 0 alone is enough for that.
INSTANTIATE_TEST_SUITE_P(
    Saves, MenuStartWhereTheSaveSays,
    ::testing::Values(StartCase{"NewSave", PersistentData{}, "Intro"},
                      StartCase{"IntroNotSeenWithLevelsDone", menu_test::progress(false, {1, 2}), "Intro"},
                      StartCase{"IntroSeenNothingDone", menu_test::progress(true), "Level1"},
                      StartCase{"IntroSeenLevelDone", menu_test::progress(true, {1}), "Levels"},
                      StartCase{"IntroSeenOnlyKey0", menu_test::progress(true, {0}), "Levels"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(MenuStartTest, TheFirstLevelStartsWithOneSavedLife) {
  GameWorld g;
  PersistentData save = menu_test::progress(true);
  // Four lives go in and one must come out. The check reads the file again, which shows that the
  // new count was saved and not only held in memory.
  save.Lives = 4;
  menu_test::writeSave(g, save);
  g.load("Menu");
  g.driver.stepSeconds(1.5f);
  g.driver.click("BtnScreen");
  g.driver.stepSeconds(kFadeSeconds);
  EXPECT_EQ(loadPersistentData(g.dataFile("data.dat")).data.Lives, 1);
  EXPECT_EQ(Variables::Levels::CurrentLevel, 1);
}

TEST(MenuStartTest, TheMusicSwitchFollowsAndSetsTheGlobalVolume) {
  GameWorld g;
  auto* audio = g.world.system<eng::Audio>();
  // The volume is set before the load, so the first frame's picture can only be right if the
  // button asks the audio system.
  audio->setVolume(0);
  g.load("Menu");
  g.driver.step();
  // The pointer stays good across both clicks because the scene does not change, which the last
  // check confirms.
  eng::Image* img = g.world.find("BtnMusic")->get<eng::Image>();
  EXPECT_EQ(img->pictureName(), "no-music") << "the button shows the volume left by an earlier scene";
  g.driver.stepSeconds(1.5f);  // the scene's own fade from black
  g.driver.click("BtnMusic");
  g.driver.stepFrames(3);
  EXPECT_EQ(img->pictureName(), "music");
  EXPECT_EQ(audio->volume(), 1);
  g.driver.click("BtnMusic");
  g.driver.stepFrames(3);
  EXPECT_EQ(img->pictureName(), "no-music");
  EXPECT_EQ(audio->volume(), 0);
  EXPECT_EQ(g.world.sceneName(), "Menu") << "the switch lies above the start button";
}

TEST(MenuStartTest, CreditsAfterTheFadeAndExitQuits) {
  GameWorld g;
  g.load("Menu");
  g.driver.stepSeconds(1.5f);
  g.driver.click("BtnCredits");
  EXPECT_TRUE(menu_test::reachScene(g, "Credits", kFadeSeconds));

  // The same world goes back from the credits to the menu. The check before the click shows that
  // the quit request comes from the exit button and not from the visit to the credits.
  g.load("Menu");
  g.driver.stepSeconds(1.5f);
  EXPECT_FALSE(g.world.quitRequested());
  g.driver.click("BtnExit");
  g.driver.stepFrames(3);
  EXPECT_TRUE(g.world.quitRequested());
  EXPECT_EQ(g.world.sceneName(), "Menu");
}

}  // namespace
