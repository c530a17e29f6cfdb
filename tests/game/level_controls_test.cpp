// The level's on-screen controls: walking, fire and jump, pause, the exit screen, the
// market, the music switch, the arrow and the start-over and play-again buttons.
#include <gtest/gtest.h>

#include "game/level_test_support.h"
#include "platform/audio/audio.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "shared/game_data.h"
#include "shared/persistent_data.h"
#include "shared/variables.h"
#include "ui/level_ui_controller.h"
#include "ui/progress_warning_ui_controller.h"
#include "ui/screen_notice.h"

namespace {

using level_test::LevelWorld;

// Sets up levels 1, 2 and 40 and works their controls through clicks, held buttons and keys. SetUp
// only registers the scenes; a test calls start to load one and wait until the hero has walked in,
// and may call it again for another level. Results are read from the Variables globals, the
// world's time scale, the picture names on the buttons and the save file. LevelScreensTest puts
// two screens through the same course, and NoMenuControlsTest runs on assets that have no menu.
class LevelControlsTest : public ::testing::Test {
 protected:
  explicit LevelControlsTest(const std::string& assets = SUD_TEST_ASSETS) : g(1280, 720, assets) {}
  void SetUp() override {
    level_test::addLevel(g.world, 1);
    level_test::addLevel(g.world, 2);
    level_test::addLevel(g.world, 40);
  }
  // Loads the level and waits for the walk-in to end (the fader has cleared by then).
  void start(int level = 1) {
    g.world.loadScene("Level" + std::to_string(level));
    // Gives the level a frame to begin its walk-in. Without it the wait below could end at once on
    // a MovePlayerRight that is still false from the level before.
    g.driver.step();
    ASSERT_TRUE(g.driver.runUntil([] { return !Variables::Player::MovePlayerRight; }, 5));
  }
  void addMenu() { level_test::addMenu(g.world); }
  // Adds three frames after the click so that its effect can be checked directly; tests that
  // depend on exact timing call g.driver.click themselves.
  void click(const std::string& button) {
    g.driver.click(button);
    g.driver.stepFrames(3);
  }
  eng::Object* at(const std::string& path) { return g.world.findPath(path); }
  // A path that is not found counts as not shown, so a check for false does not need the object to
  // exist.
  bool shown(const std::string& path) { return at(path) && at(path)->activeInHierarchy(); }
  std::string picture(const std::string& path) { return at(path)->get<eng::Image>()->pictureName(); }
  eng::Object& hero() { return *g.world.find("Player"); }
  float timeScale() const { return g.world.time.timeScale; }
  float volume() { return g.world.system<eng::Audio>()->volume(); }

  std::string button(const std::string& name) { return level_test::levelButtonPath(name); }

  LevelWorld g;
};

TEST_F(LevelControlsTest, WhileTheHeroWalksInTheWalkingButtonsAreHiddenAndTheKeysDoNothing) {
  g.world.loadScene("Level1");
  // The key is held through the whole walk-in and released only at the end of the test.
  g.driver.keyDown(eng::Key::A);
  g.driver.stepFrames(10);
  for (const char* b : {"BtnLeft", "BtnRight", "BtnFire", "BtnJumb", "BtnBuy"}) EXPECT_FALSE(shown(button(b))) << b;
  EXPECT_TRUE(shown(button("BtnPause")));
  EXPECT_TRUE(shown(button("BtnMusic")));
  ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 5));
  // One more frame lets the screen react to the flag before the buttons are looked at.
  g.driver.step();
  for (const char* b : {"BtnLeft", "BtnRight", "BtnFire", "BtnJumb", "BtnBuy"}) EXPECT_TRUE(shown(button(b))) << b;
  g.driver.keyUp(eng::Key::A);
}

TEST_F(LevelControlsTest, TheWalkingButtonsAndKeysSteerTheHeroAndLeftWinsWhenBothAreHeld) {
  start();
  g.driver.keyDown(eng::Key::D);
  g.driver.stepFrames(5);
  EXPECT_GT(hero().get<eng::Body>()->velocity().x, 0);
  // D is still held here, so a velocity to the left shows that left takes precedence rather than
  // the two cancelling out.
  g.driver.buttonDown("BtnLeft");
  g.driver.stepFrames(5);
  EXPECT_LT(hero().get<eng::Body>()->velocity().x, 0);
  g.driver.keyUp(eng::Key::D);
  g.driver.buttonUp("BtnLeft");
  g.driver.stepFrames(2);
  EXPECT_EQ(hero().get<eng::Body>()->velocity().x, 0);
}

TEST_F(LevelControlsTest, LettingGoStopsTheHeroInTheSameFrameAndLeavesHisFall) {
  start();
  g.driver.keyDown(eng::Key::D);
  g.driver.stepFrames(5);
  // Gives the hero sideways and upward speed at once. After one frame x must be exactly 0 while y
  // is still above 1, so letting go may clear only the sideways part.
  hero().get<eng::Body>()->setVelocity({3, 2});
  g.driver.keyUp(eng::Key::D);
  g.driver.step();
  eng::Vec2 v = hero().get<eng::Body>()->velocity();
  EXPECT_EQ(v.x, 0);
  EXPECT_GT(v.y, 1);
}

TEST_F(LevelControlsTest, TheJumpAndFireButtonsReachTheHero) {
  start();
  g.driver.stepFrames(10);  // standing
  float y = hero().position().y;
  g.driver.buttonDown("BtnJumb");
  g.driver.stepFrames(10);
  g.driver.buttonUp("BtnJumb");
  EXPECT_GT(hero().position().y, y + 0.3f);
  // Leaves time for the jump to end before firing is tried.
  g.driver.stepSeconds(2);
  int bubbles = 0;
  g.driver.buttonDown("BtnFire");
  g.driver.step();
  // The button stays down over a second frame, yet the count below must be 1: holding it does not
  // fire on each frame.
  g.driver.step();
  g.world.forEachObject([&](eng::Object& o) { bubbles += o.name() == "SmallBubble(Clone)"; });
  g.driver.buttonUp("BtnFire");
  EXPECT_EQ(bubbles, 1);
}

TEST_F(LevelControlsTest, PauseTakesHoldATenthOfASecondAfterTheClickAndResumesAtOnce) {
  start();
  g.driver.click("BtnPause");
  // Waits for the picture because it changes first; the game is still running at that moment.
  ASSERT_TRUE(g.driver.runUntil([&] { return picture(button("BtnPause")) == "unpause"; }, 1));
  EXPECT_EQ(timeScale(), 1);
  // The pause is due 0.1 s after the click. 0.05 s is still before it, and the further 0.1 s below
  // makes 0.15 s, which is past it.
  g.driver.stepSeconds(0.05f);
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(Variables::UI::IsGamePaused);
  g.driver.stepSeconds(0.1f);
  EXPECT_EQ(timeScale(), 0);
  EXPECT_TRUE(Variables::UI::IsGamePaused);
  // Nothing moves, whatever is held; the screen's buttons still work.
  float x = hero().position().x;
  g.driver.keyDown(eng::Key::D);
  g.driver.stepSeconds(0.5f);
  g.driver.keyUp(eng::Key::D);
  EXPECT_EQ(hero().position().x, x);
  EXPECT_FALSE(shown(button("BtnLeft")));
  click("BtnPause");
  EXPECT_EQ(picture(button("BtnPause")), "pause");
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(Variables::UI::IsGamePaused);
}

TEST_F(LevelControlsTest, ResumingBeforeThePauseTookHoldCallsItOff) {
  start();
  // Clicks through the driver, since the helper's three extra frames would use up half of the 0.1
  // s before the pause takes hold.
  g.driver.click("BtnPause");
  ASSERT_TRUE(g.driver.runUntil([&] { return picture(button("BtnPause")) == "unpause"; }, 1));
  g.driver.click("BtnPause");
  // Runs well past the moment the first click's pause was due, so a pause that was only delayed
  // and not called off would show here.
  g.driver.stepSeconds(0.3f);
  EXPECT_EQ(picture(button("BtnPause")), "pause");
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(Variables::UI::IsGamePaused);
}

// Opening and closing the exit screen or the market, from play and from pause.
struct ScreenCase {
  const char* name;
  const char* opener;
  const char* openOp;  // the opener's operation, for when its button is hidden (buy, while paused)
  const char* panel;
  const char* closer;
  // Points at the global itself, so each check reads its value at that moment.
  bool* flag;
};

class LevelScreensTest : public LevelControlsTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(LevelScreensTest, ItStopsPlayWhileOpenAndClosingResumesOnlyAnUnpausedGame) {
  const ScreenCase& c = GetParam();
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "playing");
    // Loads Level1 anew for each pass, so the paused pass does not build on what the playing pass
    // left.
    start();
    if (paused) {
      click("BtnPause");
      g.driver.stepSeconds(0.2f);
      ASSERT_TRUE(Variables::UI::IsGamePaused);
    }
    // The buy button is hidden while the game is paused, so the market is then opened by the
    // operation's name instead of a click.
    if (shown(button(c.opener))) {
      click(c.opener);
    } else {
      g.world.find("Buttons")->get<LevelUIController>()->call(c.openOp);
      g.driver.step();
    }
    EXPECT_TRUE(shown(std::string("LevelScreen/") + c.panel));
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(*c.flag);
    EXPECT_FALSE(shown(button("BtnLeft")));
    EXPECT_FALSE(shown(button("BtnFire")));
    click(c.closer);
    EXPECT_FALSE(shown(std::string("LevelScreen/") + c.panel));
    EXPECT_FALSE(*c.flag);
    // Closing gives back the state from before opening: the time scale stays 0 in the paused pass
    // and returns to 1 in the other.
    EXPECT_EQ(timeScale(), paused ? 0 : 1);
    // Ends the pause again so that it is not carried over into whatever runs next.
    if (paused) click("BtnPause");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, LevelScreensTest,
    ::testing::Values(
        ScreenCase{"ExitScreen", "BtnExit", "ButtonExitClick", "ExitScreen", "BtnBack",
                   &Variables::UI::IsExitScreenOpen},
        ScreenCase{"Market", "BtnBuy", "ShowMarket", "Market", "BtnClose", &Variables::UI::IsMarketOpen}),
    [](const ::testing::TestParamInfo<ScreenCase>& p) { return std::string(p.param.name); });

TEST_F(LevelControlsTest, WhileTheMarketIsOpenPauseMusicAndExitHideAndTheArrowCannotBePressed) {
  start();
  // The arrow shows only once no enemy is left, and it must be visible before the market can be
  // seen to block it.
  Variables::Levels::LevelEnemies[1] = 0;
  g.driver.step();
  ASSERT_TRUE(shown(button("ArrowRight")));
  click("BtnBuy");
  EXPECT_TRUE(shown("LevelScreen/Market/Panel/BtnClose"));
  for (const char* b : {"BtnPause", "BtnMusic", "BtnExit"}) EXPECT_FALSE(shown(button(b))) << b;
  EXPECT_FALSE(at(button("ArrowRight"))->get<eng::Button>()->interactable);
  EXPECT_FALSE(at(button("BtnStartOver"))->get<eng::Button>()->interactable);
  // Calls the handler directly, past the button that cannot be pressed: the handler itself must
  // also refuse while the market is open.
  g.world.find("Buttons")->get<LevelUIController>()->ButtonArrowClick();
  g.driver.step();
  EXPECT_EQ(g.world.sceneName(), "Level1");
  click("BtnClose");
  for (const char* b : {"BtnPause", "BtnMusic", "BtnExit"}) EXPECT_TRUE(shown(button(b))) << b;
  EXPECT_TRUE(at(button("ArrowRight"))->get<eng::Button>()->interactable);
}

TEST_F(LevelControlsTest, TheMusicSwitchSetsTheGlobalVolumeWhichTheNextLevelShows) {
  start();
  EXPECT_EQ(picture(button("BtnMusic")), "music");
  click("BtnMusic");
  EXPECT_EQ(picture(button("BtnMusic")), "no-music");
  EXPECT_EQ(volume(), 0);
  // A second level shows the switch from its own fresh screen, so the muted picture has to come
  // from the global volume and not from the first level's button.
  start(2);
  EXPECT_EQ(picture(button("BtnMusic")), "no-music");
  click("BtnMusic");
  EXPECT_EQ(picture(button("BtnMusic")), "music");
  EXPECT_EQ(volume(), 1);
}

TEST_F(LevelControlsTest, TheExitScreensExitLeavesForTheMenuAtFullSpeedEvenFromPause) {
  addMenu();
  start(2);
  // Pausing first brings the time scale to 0, so the 1 checked at the end has to be set on the way
  // out.
  click("BtnPause");
  g.driver.stepSeconds(0.2f);
  click("BtnExit");
  click("BtnExitToMenu");
  EXPECT_EQ(g.world.sceneName(), "Menu");
  EXPECT_EQ(timeScale(), 1);
  EXPECT_EQ(Variables::Levels::CurrentLevel, 1);
}

class NoMenuControlsTest : public LevelControlsTest {
 protected:
  // Hands the base fixture assets without a menu; the test never calls addMenu either, so there is
  // no scene for the exit to load.
  NoMenuControlsTest() : LevelControlsTest(level_test::AssetsWithout::withoutMenu()) {}
};

TEST_F(NoMenuControlsTest, WithoutAMenuTheExitScreenSaysSoAndTheLevelStays) {
  start(2);
  click("BtnExit");
  click("BtnExitToMenu");
  EXPECT_EQ(g.world.sceneName(), "Level2");
  EXPECT_EQ(Variables::Levels::CurrentLevel, 2);
  EXPECT_EQ(screenNoticeText(g.world), "The menu is not built yet");
  click("BtnBack");
  EXPECT_EQ(timeScale(), 1);
}

TEST_F(LevelControlsTest, TheArrowRecordsThePurseAndSkipsToTheNextLevel) {
  start();
  Variables::Levels::LevelEnemies[1] = 0;
  Variables::Coins::TotalCoins = *eng::Decimal::parse("4.5");
  g.driver.step();
  click("ArrowRight");
  EXPECT_EQ(g.world.sceneName(), "Level2");
  EXPECT_EQ(Variables::Levels::CurrentLevel, 2);
  // Reads the file back instead of the data in memory, which shows that the purse was saved and
  // not just recorded.
  PersistentData onDisk = loadPersistentData(g.saveFile()).data;
  ASSERT_TRUE(onDisk.LevelsCompletedWithCoins.find(1));
  EXPECT_EQ(onDisk.LevelsCompletedWithCoins.find(1)->toString(), "4.5");
}

TEST_F(LevelControlsTest, TheArrowOnTheLastLevelDoesNothing) {
  // There is no level after 40, so the arrow may neither change the scene nor record an entry,
  // even with the enemies gone.
  start(40);
  Variables::Levels::LevelEnemies[40] = 0;
  g.driver.step();
  click("ArrowRight");
  EXPECT_EQ(g.world.sceneName(), "Level40");
  EXPECT_TRUE(Variables::Player::ControlsEnabled);
  EXPECT_TRUE(GameData::Data->LevelsCompletedWithCoins.empty());
}

TEST_F(LevelControlsTest, StartOverAsksFirstAndNoLeavesEverything) {
  PersistentData saved;
  saved.LevelsCompletedWithCoins.set(1, *eng::Decimal::parse("2"));
  // The entry is written before the level starts, so that there is progress for the answer No to
  // leave alone.
  savePersistentData(g.saveFile(), saved);
  start(2);
  click("BtnStartOver");
  ASSERT_TRUE(shown("LevelScreen/ProgressWarning"));
  auto* warning = at("LevelScreen/ProgressWarning")->get<ProgressWarningUIController>();
  EXPECT_EQ(warning->CurrentLevelGroup, 0);
  EXPECT_EQ(warning->LevelSelected, 1);
  click("BtnNo");
  EXPECT_FALSE(shown("LevelScreen/ProgressWarning"));
  EXPECT_EQ(GameData::Data->LevelsCompletedWithCoins.size(), 1u);
  EXPECT_EQ(g.world.sceneName(), "Level2");
}

TEST_F(LevelControlsTest, StartOverYesAndPlayAgainClearTheProgressAndStartLevelOneAfterAFade) {
  for (bool playAgain : {false, true}) {
    SCOPED_TRACE(playAgain ? "play again" : "start over, yes");
    PersistentData saved;
    saved.LevelsCompletedWithCoins.set(1, *eng::Decimal::parse("2"));
    saved.Items.set("SpeedPotion", 0.5f);
    savePersistentData(g.saveFile(), saved);
    start(2);
    // The first pass empties the progress in memory, so the file just written is read again.
    // Otherwise the second pass could start out empty, and its checks would pass without anything
    // being cleared.
    GameData::Data->Load();
    if (playAgain) {
      g.world.find("Buttons")->get<LevelUIController>()->BtnPlayAgainClick();
    } else {
      click("BtnStartOver");
      click("BtnYes");
    }
    // The progress is already gone right after the click, while Level2 is still on the screen;
    // only the change of scene waits for the fade.
    EXPECT_TRUE(GameData::Data->LevelsCompletedWithCoins.empty());
    EXPECT_TRUE(GameData::Data->Items.empty());
    EXPECT_EQ(g.world.sceneName(), "Level2");  // fading first
    ASSERT_TRUE(g.driver.runUntil([&] { return g.world.sceneName() == "Level1"; }, 5));
    EXPECT_EQ(Variables::Levels::CurrentLevel, 1);
  }
}

TEST_F(LevelControlsTest, LeavingAPausedLevelByTheArrowOrByStartingOverGoesOnAtFullSpeed) {
  for (const char* way : {"arrow", "start over"}) {
    SCOPED_TRACE(way);
    start();
    Variables::Levels::LevelEnemies[1] = 0;
    // The enemies are cleared before the pause, so the arrow is on offer while the time scale is
    // 0.
    click("BtnPause");
    g.driver.stepSeconds(0.2f);
    ASSERT_EQ(timeScale(), 0);
    if (std::string(way) == "arrow") {
      click("ArrowRight");
    } else {
      click("BtnStartOver");
      click("BtnYes");
    }
    // The next level's walk-in starts and ends.
    ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::MovePlayerRight; }, 5));
    // The hero does not move at a time scale of 0, so a pause carried into the next level would
    // keep the walk-in from ending and fail here.
    ASSERT_TRUE(g.driver.runUntil([] { return !Variables::Player::MovePlayerRight; }, 5));
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(Variables::UI::IsGamePaused);
  }
}

TEST_F(LevelControlsTest, AScreenWithoutHeroPauseButtonOrPanelsRunsAndItsButtonsDoNotStopPlay) {
  // The controller is given only its music button. There is no hero, no pause button, no market
  // and no exit panel, so each handler called below meets missing objects.
  nlohmann::json canvas = {
      {"name", "Screen"},
      {"components", {{{"type", "Canvas"}}}},
      {"children",
       {{{"name", "Panel"},
         {"children",
          {{{"name", "Controls"},
            {"components", {{{"type", "LevelUIController"}, {"btnMusic", "Screen/Panel/Controls/BtnMusic"}}}},
            {"children",
             {{{"name", "BtnMusic"},
               {"components", {{{"type", "UiRect"}}, {{"type", "Image"}, {"picture", "Sprites/UI/music"}},
                               {{"type", "Button"}}}}}}}}}}}}}};
  level_test::addScene(g.world, "Bare", {{"objects", {canvas}}});
  g.world.loadScene("Bare");
  g.driver.stepFrames(5);
  auto* ui = g.world.find("Controls")->get<LevelUIController>();
  // The handlers are called directly because the screen has no buttons that would reach them.
  ui->ButtonBuyClick();
  ui->ButtonExitClick();
  ui->ButtonFireDown();
  ui->ButtonJumbDown();
  ui->ButtonPauseClick();
  g.driver.stepFrames(5);
  // Without panels there would be nothing to close again, so opening one must neither stop time
  // nor set its flag.
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(Variables::UI::IsMarketOpen);
  EXPECT_FALSE(Variables::UI::IsExitScreenOpen);
}

}  // namespace
