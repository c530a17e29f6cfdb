// What the level screen says over play: "Paused" over a dimmed world while the game is
// paused, gone again when it resumes; "Level N complete" with the purse while the Hero
// walks out of a completed level.
#include <gtest/gtest.h>

#include <string>

#include "level_test_support.h"
#include "platform/decimal.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "shared/variables.h"

namespace {

using level_test::LevelWorld;

// Builds Level3 and Level4 and starts each test in Level3 once the controls are on. The tests act
// as a player would, through button clicks and a held key, and read the banners by their path
// under LevelScreen/Banners. Level4 is there so that the walk out of Level3 has a scene to load.
class LevelBannersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    level_test::addLevel(g.world, 3);
    level_test::addLevel(g.world, 4);
    g.world.loadScene("Level3");
    g.driver.step();
    ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 5));
  }
  // A path that is not found counts as not shown, while text() needs its path to exist.
  bool shown(const char* path) {
    eng::Object* o = g.world.findPath(std::string("LevelScreen/Banners/") + path);
    return o && o->activeInHierarchy();
  }
  std::string text(const char* path) {
    return g.world.findPath(std::string("LevelScreen/Banners/") + path)->get<eng::Label>()->text;
  }

  LevelWorld g;
};

TEST_F(LevelBannersTest, PausedDimsTheWorldUnderItsWordUntilThePlayResumes) {
  EXPECT_FALSE(shown("Paused"));
  g.driver.click("BtnPause");
  // The pause does not take hold in the frame of the click, so some time must pass before the flag
  // is checked.
  g.driver.stepSeconds(0.3f);
  ASSERT_TRUE(Variables::UI::IsGamePaused);
  EXPECT_TRUE(shown("Paused"));
  EXPECT_EQ(text("Paused/Plate/Text"), "Paused");
  EXPECT_GT(g.world.findPath("LevelScreen/Banners/Paused")->get<eng::Image>()->color.a, 0.3f) << "the world is dimmed";
  g.driver.click("BtnPause");
  g.driver.stepFrames(3);
  EXPECT_FALSE(Variables::UI::IsGamePaused);
  EXPECT_FALSE(shown("Paused"));
}

TEST_F(LevelBannersTest, TheWalkOutSaysTheLevelIsCompleteWithThePurse) {
  Variables::Coins::TotalCoins = *eng::Decimal::parse("12.5");
  EXPECT_FALSE(shown("Complete"));
  // With no enemy left the wall opens; without this the held key could not take the hero past it.
  Variables::Levels::LevelEnemies[3] = 0;
  g.driver.keyDown(eng::Key::D);
  ASSERT_TRUE(g.driver.runUntil([] { return Variables::Levels::IsLevelComplete; }, 10)) << "past the opened wall";
  // The key is let go here, so the rest of the way to Level4 is walked without any input.
  g.driver.keyUp(eng::Key::D);
  g.driver.step();
  EXPECT_TRUE(shown("Complete"));
  EXPECT_EQ(text("Complete/Title"), "Level 3 complete");
  EXPECT_EQ(text("Complete/Coins"), "Coins: 12.5");
  ASSERT_TRUE(g.driver.runUntil([&] { return g.world.sceneName() == "Level4"; }, 10));
  g.driver.stepFrames(2);
  EXPECT_FALSE(shown("Complete")) << "the next level starts without it";
}

}  // namespace
