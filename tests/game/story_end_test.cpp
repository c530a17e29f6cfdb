// The closing scenes: the end text typed at the typewriter's pace while the Hero walks on,
// the end music faded and the way back to the menu by itself or by a button; the
// credits' three lines typed one after the other.
#include <gtest/gtest.h>

#include <string>

#include "menu_test_support.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_source.h"
#include "platform/services/app_facts.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "scenes/credit_scene_controller.h"
#include "scenes/end_scene_controller.h"
#include "shared/background_music_controller.h"
#include "shared/variables.h"

namespace {

using testing_support::GameWorld;

// Besides the stepping, this sets the timing slack: each typed character can come up to one frame
// late.
constexpr float kFrame = 1.0f / 60;

// The text as it shows once typed: the control character "|" is never shown.
std::string shownEndText() {
  std::string out;
  for (char c : std::string(EndSceneController::kEndText))
    if (c != '|') out += c;
  return out;
}

// Loads the end scene anew for each test and offers waits that return the driver's clock, so a
// test can measure the gap between two moments.
class EndScene : public ::testing::Test {
 protected:
  // The end scene comes after the levels, so the music object is there already, playing
  // the end music started by the last dragon.
  void SetUp() override {
    g.load("Menu");
    g.driver.step();
    g.world.find("SoundControl")->get<BackgroundMusicController>()->PlayEndMusic();
    g.load("End");
    // The label belongs to the End scene loaded here and goes with it. A test that loads a scene
    // again has to look it up afresh before using it.
    text = g.world.find("TxtStory")->get<eng::Label>();
  }
  eng::SoundSource& endMusic() { return *g.world.find("AuEnd")->get<eng::SoundSource>(); }
  struct Fade {
    double began = 0;     // when the fader began to darken
    float lastAlpha = 0;  // its opacity on the last frame before the menu loaded
  };
  // Steps until the menu has loaded, watching the fader darken the end scene first.
  Fade fadeToTheMenu(float maxSeconds) {
    // A counted reference, not a plain pointer: it turns empty when the end scene is unloaded, and
    // that is the signal that ends the wait.
    eng::Ref<eng::Image> fader = g.world.find("Fader")->get<eng::Image>();
    Fade fade;
    EXPECT_TRUE(g.driver.runUntil(
        [&] {
          // Tested before the opacity is read, because the image is gone once the menu has loaded;
          // lastAlpha then still holds the value of the frame before.
          if (!fader) return true;
          // Zero stands for "not yet begun", so the time is taken just once, on the first frame
          // with any opacity.
          if (fader->alpha() > 0 && fade.began == 0) fade.began = g.driver.seconds();
          fade.lastAlpha = fader->alpha();
          return false;
        },
        maxSeconds));
    EXPECT_EQ(g.world.sceneName(), "Menu");
    return fade;
  }
  // Waits for the label to equal `shown` exactly and returns the time of that frame. `shown`
  // therefore has to be a text the label really passes through, without the "|". On a timeout the
  // test is marked failed but a time still comes back.
  double typedAt(const std::string& shown, float maxSeconds) {
    EXPECT_TRUE(g.driver.runUntil([&] { return text->text == shown; }, maxSeconds)) << "typed: " << text->text;
    return g.driver.seconds();
  }

  GameWorld g;
  eng::Label* text = nullptr;
};

TEST_F(EndScene, TheHoldAfterTheGreetingIsNotShownAndWaits) {
  const std::string greeting = "Hail to the brave knight!!!";
  double start = g.driver.seconds();
  double greeted = typedAt(greeting, 5);
  // 27 characters at 0.08 s make 2.16 s; the slack is 0.1 s plus a frame for each character, about
  // 0.55 s in all.
  EXPECT_NEAR(greeted - start, greeting.size() * 0.08, 0.1 + greeting.size() * kFrame);
  g.driver.stepSeconds(1.3f);
  EXPECT_EQ(text->text, greeting) << "the hold of 1.5 s";
  // The character after the hold is a space, so the wait ends one character step after the 1.5 s
  // are over, 1.58 s after the greeting.
  double next = typedAt(greeting + " ", 1);
  EXPECT_NEAR(next - greeted, 1.5 + 0.08, 0.05);
}

// Follows the closing timetable, counted from the last character: at 3.9 s the music is untouched,
// at 4.2 s it is quieter, at 6.9 s it has stopped while the fader is still clear, and at 7 s the
// screen starts to darken. The steps add up, so changing one moves the later checks too.
TEST_F(EndScene, TheWholeTextThenTheMusicFadesAndTheMenuOpensByItself) {
  EXPECT_TRUE(Variables::Player::MovePlayerRight);
  g.driver.step();
  EXPECT_TRUE(g.world.system<eng::AppFacts>()->keepingAwake());
  // Held as a reference so that the check after the typing notices if he was removed on his way.
  eng::Ref<eng::Object> hero = g.world.find("Player");
  ASSERT_TRUE(hero);
  float heroStart = hero->position().x;
  // Taken before the typing starts, as the level that both later volume checks compare with.
  float musicVolume = endMusic().volume();

  double typed = typedAt(shownEndText(), 40);
  ASSERT_TRUE(hero);
  EXPECT_GT(hero->position().x, heroStart + 5) << "the Hero walked on";
  EXPECT_TRUE(endMusic().isPlaying());
  g.driver.stepSeconds(3.9f);
  EXPECT_TRUE(endMusic().isPlaying());
  EXPECT_EQ(endMusic().volume(), musicVolume) << "the fade begins 4 s after the last character";
  g.driver.stepSeconds(0.3f);
  EXPECT_LT(endMusic().volume(), musicVolume);
  g.driver.stepSeconds(2.7f);
  EXPECT_EQ(g.world.sceneName(), "End") << "7 s after the last character the fade to the menu begins";
  EXPECT_FALSE(endMusic().isPlaying()) << "the slow fade has ended";
  EXPECT_EQ(g.world.find("Fader")->get<eng::Image>()->alpha(), 0);
  Fade fade = fadeToTheMenu(3);
  EXPECT_EQ(fade.lastAlpha, 1) << "the screen was black when the menu loaded";
  EXPECT_NEAR(fade.began - typed, 7.0, 0.1) << "the fade began 7 s after the last character";
}

TEST_F(EndScene, SkipAndExitLeaveForTheMenuBeforeTheTextIsDone) {
  for (const char* button : {"BtnSkip", "BtnExit"}) {
    SCOPED_TRACE(button);
    // The first round ends in the menu, so the end scene has to be loaded again for the second
    // button.
    g.load("End");
    // At 0.08 s a character, at most 18 of the greeting's 27 characters are typed by now, so the
    // text is far from done.
    g.driver.stepSeconds(1.5f);
    g.driver.click(button);
    EXPECT_EQ(fadeToTheMenu(3).lastAlpha, 1) << "behind the fade";
  }
}

TEST_F(EndScene, TheMusicButtonSwitchesTheGlobalVolume) {
  g.driver.stepSeconds(1.5f);
  auto* audio = g.world.system<eng::Audio>();
  g.driver.click("BtnMusic");
  g.driver.stepFrames(3);
  EXPECT_EQ(audio->volume(), 0);
  EXPECT_EQ(g.world.find("BtnMusic")->get<eng::Image>()->pictureName(), "no-music");
  EXPECT_EQ(g.world.sceneName(), "End");
}

// The labels are named TxtLine1 to TxtLine3 but held from index 0, so line[0] is the first line.
class CreditsScene : public ::testing::Test {
 protected:
  void SetUp() override {
    g.load("Credits");
    for (int i = 0; i < 3; ++i) line[i] = g.world.find("TxtLine" + std::to_string(i + 1))->get<eng::Label>();
  }
  GameWorld g;
  eng::Label* line[3] = {};
};

// Looks at all three labels at the moment a line shows its first character: the lines before it
// must be complete and those after it still empty, which proves that no two are typed at once.
TEST_F(CreditsScene, TypesItsLinesOneAfterTheOther) {
  const std::string texts[3] = {CreditSceneController::kLine1, CreditSceneController::kLine2,
                                CreditSceneController::kLine3};
  // An empty second line would never show a character, and the wait in the loop would merely time
  // out; stopping here names the reason.
  ASSERT_FALSE(texts[1].empty()) << "the author's name is a setting of the build";
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    ASSERT_TRUE(g.driver.runUntil([&] { return !line[i]->text.empty(); }, 10));
    for (int before = 0; before < i; ++before) EXPECT_EQ(line[before]->text, texts[before]);
    for (int after = i + 1; after < 3; ++after) EXPECT_EQ(line[after]->text, "");
    EXPECT_TRUE(texts[i].starts_with(line[i]->text));
    ASSERT_TRUE(g.driver.runUntil([&] { return line[i]->text == texts[i]; }, 10));
  }
  // Time enough to show that the finished credits neither clear their lines nor leave for the menu
  // by themselves.
  g.driver.stepSeconds(10);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(line[i]->text, texts[i]) << "the labels stay as typed";
  EXPECT_EQ(g.world.sceneName(), "Credits");
  EXPECT_TRUE(g.world.system<eng::AppFacts>()->keepingAwake());
}

// Three frames after the click the credits are still open, so the button starts a fade and does
// not switch scenes at once.
TEST_F(CreditsScene, BackFadesToTheMenu) {
  g.driver.stepSeconds(1.5f);
  g.driver.click("BtnBack");
  g.driver.stepFrames(3);
  EXPECT_EQ(g.world.sceneName(), "Credits");
  EXPECT_TRUE(menu_test::reachScene(g, "Menu", 3));
}

// Stands outside the fixture because the volume has to be 0 before the credits load; the button
// must take its picture from the volume it finds. One press then brings the volume to 1, and the
// same image changes to "music".
TEST(CreditsSceneMusic, TheButtonShowsTheVolumeAndOnePressTurnsItBackOn) {
  GameWorld g;
  g.world.system<eng::Audio>()->setVolume(0);
  g.load("Credits");
  g.driver.step();
  eng::Image* img = g.world.find("BtnMusic")->get<eng::Image>();
  EXPECT_EQ(img->pictureName(), "no-music");
  g.driver.stepSeconds(1.5f);
  g.driver.click("BtnMusic");
  g.driver.stepFrames(3);
  EXPECT_EQ(g.world.system<eng::Audio>()->volume(), 1);
  EXPECT_EQ(img->pictureName(), "music");
}

}  // namespace
