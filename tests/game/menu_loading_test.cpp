// The loading scene: the rewarded-video service is started once, then the menu loads in
// the background while the bar's width follows the progress; the menu brings the saved
// game and the music object, which plays the menu's track.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "menu_test_support.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_source.h"
#include "platform/render/animator.h"
#include "platform/render/graphics.h"
#include "platform/log.h"
#include "platform/services/local_ads.h"
#include "shared/game_data.h"

namespace {

using testing_support::GameWorld;

int adsLines() {
  const auto& lines = eng::loggedLines();
  return static_cast<int>(std::count(lines.begin(), lines.end(), "Ads initialization successfull."));
}

TEST(MenuLoadingTest, StartsTheAdsOnceAndReachesTheMenuWithARisingBar) {
  GameWorld g;
  eng::clearLoggedLines();
  g.load("Loading");
  eng::Object* bar = g.world.find("ProgressFill");
  ASSERT_NE(bar, nullptr);
  auto* ads = g.world.system<eng::LocalAdsService>();
  ASSERT_NE(ads, nullptr);

  std::vector<eng::Vec3> scales;
  while (g.world.sceneName() == "Loading" && g.driver.seconds() < 10) {
    if (eng::Object* b = g.world.find("ProgressFill")) scales.push_back(b->localScale());
    g.driver.step();
    if (g.world.sceneName() == "Loading") {
      EXPECT_TRUE(ads->isInitialized()) << "the service and the menu load start on the first frame";
      EXPECT_EQ(adsLines(), 1);
      EXPECT_FALSE(g.world.settled()) << "what waits for the start-up's end (the gamepads) waits on";
    }
  }
  ASSERT_EQ(g.world.sceneName(), "Menu");
  EXPECT_FALSE(g.world.settled()) << "the menu has not had its first frame";
  g.driver.step();
  EXPECT_TRUE(g.world.settled()) << "the menu's first frame ends the start-up";
  EXPECT_TRUE(ads->isInitialized());
  EXPECT_EQ(adsLines(), 1);
  ASSERT_FALSE(scales.empty());
  EXPECT_EQ(scales.front().x, 0) << "the bar starts empty";
  int rises = 0;
  for (size_t i = 1; i < scales.size(); ++i) {
    EXPECT_GE(scales[i].x, scales[i - 1].x) << "frame " << i;
    EXPECT_LT(scales[i].x, 1);
    rises += scales[i].x > scales[i - 1].x;
    EXPECT_EQ(scales[i].y, 1);
    EXPECT_EQ(scales[i].z, 1);
  }
  EXPECT_GE(rises, 2) << "the bar grows over several frames";

  g.driver.stepSeconds(2);
  EXPECT_EQ(adsLines(), 1) << "nothing in the menu starts the service again";
  EXPECT_NE(GameData::Data, nullptr);
  eng::Object* music = g.world.find("AuMenu");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->get<eng::SoundSource>()->isPlaying());
}

TEST(MenuLoadingTest, TheAdsServiceRunsInTheBuildsTestMode) {
  GameWorld g;
  g.load("Loading");
  ASSERT_TRUE(menu_test::reachScene(g, "Menu", 10));
  auto* ads = g.world.system<eng::LocalAdsService>();
  EXPECT_EQ(ads->videoSeconds(), SUD_ADS_TEST_MODE ? eng::LocalAdsService::kTestVideoSeconds
                                                   : eng::LocalAdsService::kVideoSeconds);
}

// While the player is in the menu the level he would start is made ready (its pictures and
// sounds loaded in spare frames, those of what its objects make or show during play
// included), and a level loaded straight away has its sounds with it, the bubble the Hero
// fires included, before the first shot.
TEST(MenuLoadingTest, TheMenuGetsTheFirstLevelReadyAndALevelBringsItsSounds) {
  const char* levelPicture = "Sprites/Backgrounds/World1/sky";
  {
    GameWorld g;
    g.load("Menu");
    auto* graphics = g.world.system<eng::Graphics>();
    auto* audio = g.world.system<eng::Audio>();
    g.driver.step();
    EXPECT_FALSE(graphics->isLoaded(levelPicture)) << "the menu's own frames come first";
    g.driver.stepSeconds(4);
    EXPECT_TRUE(graphics->isLoaded(levelPicture));
    EXPECT_TRUE(audio->isLoaded("Audio/Sfx/BubblePop"));
    EXPECT_TRUE(audio->isLoaded("Audio/Sfx/BubbleFire")) << "the bubble the Hero fires comes ready with the level";
    // Every picture the Hero's animator shows, his jump's as much as his standing one.
    auto hero = g.world.system<eng::Animations>()->library().controller("Animations/Controllers/Hero");
    size_t frames = 0;
    for (const eng::AnimatorState& state : hero->states)
      for (const std::string& frame : state.clip ? state.clip->frames : std::vector<std::string>{}) {
        EXPECT_TRUE(graphics->isLoaded(frame)) << state.name << ": " << frame;
        ++frames;
      }
    EXPECT_GT(frames, hero->states.size()) << "the Hero's clips have frames to show";
  }
  GameWorld g;
  g.load("Level1");
  auto* audio = g.world.system<eng::Audio>();
  for (const char* sound : {"Audio/Sfx/BubblePop", "Audio/Sfx/BubbleJump", "Audio/Sfx/BubbleFire"})
    EXPECT_TRUE(audio->isLoaded(sound)) << sound;
}

}  // namespace
