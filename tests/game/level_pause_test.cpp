// Pausing the real Level1 other than by its pause button: the Escape key (the gamepad's
// start button reads as Escape), the window losing its focus and the app going to the
// background, which also saves; and a death whose fade is interrupted by a tap on pause
// or exit still starts the level again running.
#include <gtest/gtest.h>

#include <filesystem>

#include "level_test_support.h"
#include "objects/player_controller.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/world.h"
#include "shared/game_data.h"
#include "shared/persistent_data.h"
#include "shared/variables.h"
#include "support/game_world.h"

namespace {


// The derived fixtures add only a parameter. This SetUp runs for them too, so their tests also
// begin in play with time running.
class LevelPauseTest : public ::testing::Test {
 protected:
  // Level1 once the Hero has walked in and the player has him.
  void SetUp() override {
    g.load("Level1");
    g.driver.step();
    ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 6));
  }
  eng::Object* button(const std::string& name) { return g.world.findPath(level_test::levelButtonPath(name)); }
  // False for a missing button as well as for a hidden one, so a false result does not prove that
  // the button exists.
  bool shown(const std::string& name) { return button(name) && button(name)->activeInHierarchy(); }
  std::string pausePicture() { return button("BtnPause")->get<eng::Image>()->pictureName(); }
  float timeScale() const { return g.world.time.timeScale; }
  // A pause shows in four places: the time scale, the flag, the picture on the pause button and
  // the hidden control buttons, with BtnLeft standing for these. They are checked together so that
  // a half-paused state fails.
  void expectPaused(bool paused) {
    EXPECT_EQ(timeScale(), paused ? 0 : 1);
    EXPECT_EQ(Variables::UI::IsGamePaused, paused);
    EXPECT_EQ(pausePicture(), paused ? "unpause" : "pause");
    EXPECT_EQ(shown("BtnLeft"), !paused);
  }
  // Walks the Hero right into Level1's zombie.
  void die() {
    // A plain pointer is enough here, as the loop ends on the frame in which he is switched off,
    // before the level loads again.
    eng::Object* hero = g.world.find("Player");
    ASSERT_TRUE(g.driver.runUntil(
        [&] {
          if (!hero->activeSelf()) return true;
          // Called on the controller every frame in place of holding D, so no key is left down
          // when he dies.
          hero->get<PlayerController>()->MoveRight();
          return false;
        },
        15));
  }

  testing_support::GameWorld g;
};

TEST_F(LevelPauseTest, EscapePausesAsThePauseButtonDoesAndResumes) {
  g.driver.press(eng::Key::Escape);
  // At 0.05 s the picture has changed but time still runs; the next wait brings it to 0.15 s, past
  // the tenth of a second after which time stops.
  g.driver.stepSeconds(0.05f);
  EXPECT_EQ(pausePicture(), "unpause");
  EXPECT_EQ(timeScale(), 1) << "a tenth of a second later, as the button";
  g.driver.stepSeconds(0.1f);
  expectPaused(true);
  float x = g.world.find("Player")->position().x;
  g.driver.hold(eng::Key::D, 0.5f);
  g.driver.stepSeconds(0.6f);
  EXPECT_EQ(g.world.find("Player")->position().x, x);
  g.driver.press(eng::Key::Escape);
  // Resuming has no such delay: two frames are enough.
  g.driver.stepFrames(2);
  expectPaused(false);
}

struct AwayCase {
  const char* name;
  bool background;
};

class LevelAwayTest : public LevelPauseTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(LevelAwayTest, GoingAwayPausesAtOnceAndComingBackLeavesItPaused) {
  const AwayCase& c = GetParam();
  std::filesystem::path save = g.dataFile(GameData::kFileName);
  // Removed first, so a file found afterwards can only come from the notification.
  std::filesystem::remove(save);
  // Changed in memory only. Finding 0.5 in the file shows that the state of that moment was
  // written.
  GameData::Data->Items.set("SpeedPotion", 0.5f);
  g.world.notifyFocusLost(c.background);
  if (c.background) {
    ASSERT_TRUE(std::filesystem::exists(save)) << "written before the app is put away";
    const float* potion = loadPersistentData(save).data.Items.find("SpeedPotion");
    ASSERT_NE(potion, nullptr) << "what the game held";
    EXPECT_EQ(*potion, 0.5f);
  }
  // One step must do here, where Escape takes a tenth of a second.
  g.driver.step();
  expectPaused(true);
  // The same notice again must keep the pause, not flip it as Escape does. The 0.3 s leave time
  // for a delayed change to show.
  g.world.notifyFocusLost(c.background);
  g.driver.stepSeconds(0.3f);
  expectPaused(true);
  g.driver.press(eng::Key::Escape);
  g.driver.stepFrames(2);
  expectPaused(false);
}

INSTANTIATE_TEST_SUITE_P(Away, LevelAwayTest,
                         ::testing::Values(AwayCase{"WindowLosesFocus", false}, AwayCase{"AppToBackground", true}),
                         [](const ::testing::TestParamInfo<AwayCase>& p) { return std::string(p.param.name); });

struct TapCase {
  const char* name;
  const char* button;  // empty: Escape
};

class DeathFadeTapTest : public LevelPauseTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(DeathFadeTapTest, TheLevelStartsAgainRunning) {
  die();
  // A Ref turns false once its object is destroyed, which is how the wait below sees that the old
  // scene has gone.
  eng::Ref<eng::Object> oldHero = g.world.find("Player");
  eng::Ref<eng::Image> fader = g.world.find("Fader")->get<eng::Image>();
  // The tap has to fall inside the fade, after the screen has begun to darken and while the old
  // Hero is still there.
  ASSERT_TRUE(g.driver.runUntil([&] { return fader->alpha() > 0.2f; }, 5)) << "the fade to black has begun";
  std::string tapped = GetParam().button;
  if (tapped.empty()) {
    g.driver.press(eng::Key::Escape);
  } else {
    g.driver.click(tapped);
  }
  // ControlsEnabled is a global that outlives the scene, so the old Hero's end is awaited first;
  // the second wait then speaks of the new one.
  ASSERT_TRUE(g.driver.runUntil([&] { return !oldHero; }, 3)) << "the level loads again";
  ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 6))
      << "the Hero walks in; time scale " << timeScale();
  g.driver.step();
  expectPaused(false);
  // Also a global: the Exit case would fail here if the flag came through the reload still set.
  EXPECT_FALSE(Variables::UI::IsExitScreenOpen);
  EXPECT_TRUE(shown("BtnFire"));
}

INSTANTIATE_TEST_SUITE_P(Taps, DeathFadeTapTest,
                         ::testing::Values(TapCase{"Pause", "BtnPause"}, TapCase{"Exit", "BtnExit"},
                                           TapCase{"Escape", ""}),
                         [](const ::testing::TestParamInfo<TapCase>& p) { return std::string(p.param.name); });

}  // namespace
