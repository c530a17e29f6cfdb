// A new player's first session and the next one: the loading screen, the menu, the intro
// skipped, Level1 played to its end by keys alone, the game quit; started again, the menu
// leads to the level selection with level 2 to play.
#include <gtest/gtest.h>

#include "e2e/key_bot.h"
#include "platform/ui/button.h"
#include "shared/game_data.h"
#include "support/game_world.h"

namespace {

using testing_support::GameWorld;
using testing_support::TempFolder;

bool reach(GameWorld& g, const std::string& scene, float seconds) {
  return g.world.sceneName() == scene || g.driver.runUntil([&] { return g.world.sceneName() == scene; }, seconds);
}

bool usable(GameWorld& g, const std::string& button) {
  eng::Object* o = g.world.find(button);
  eng::Button* b = o ? o->get<eng::Button>() : nullptr;
  return b && b->interactable;
}

TEST(NewGameToLevel2, FirstSessionClearsLevel1AndTheNextOneOffersLevel2) {
  TempFolder save;
  {
    GameWorld g(SUD_TEST_ASSETS, 5, save.path);
    g.load("Loading");
    ASSERT_TRUE(reach(g, "Menu", 10));
    g.driver.stepSeconds(1);
    g.driver.click("BtnScreen");
    ASSERT_TRUE(reach(g, "Intro", 5)) << "a new save starts with the intro";
    g.driver.stepSeconds(2);
    g.driver.click("BtnSkip");
    ASSERT_TRUE(reach(g, "Level1", 5));
    ASSERT_TRUE(testing_support::playUntilScene(g, "Level2", 120)) << "still in " << g.world.sceneName();
  }  // the game is quit here: its World and everything in it are gone

  GameWorld again(SUD_TEST_ASSETS, 6, save.path);
  again.load("Loading");
  ASSERT_TRUE(reach(again, "Menu", 10));
  ASSERT_NE(GameData::Data, nullptr);
  EXPECT_TRUE(GameData::Data->IsIntroDisplayed);
  EXPECT_NE(GameData::Data->LevelsCompletedWithCoins.find(1), nullptr);
  again.driver.stepSeconds(1);
  again.driver.click("BtnScreen");
  ASSERT_TRUE(reach(again, "Levels", 5)) << "with a level done the menu leads to the level selection";
  again.driver.stepSeconds(1);
  EXPECT_FALSE(usable(again, "BtnLevel1")) << "a completed level is shown done, not chosen again";
  EXPECT_TRUE(usable(again, "BtnLevel2")) << "the next level is open";
  EXPECT_FALSE(usable(again, "BtnLevel3"));
  again.driver.click("BtnLevel2");
  EXPECT_TRUE(reach(again, "Level2", 5));
}

}  // namespace
