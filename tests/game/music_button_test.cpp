// Every scene's music button shows the real state of the global sound from the scene's
// first frame, and its first press switches the sound audibly: off when it was on, on
// when an earlier scene had switched it off.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/world.h"
#include "support/game_world.h"

namespace {

struct MusicButtonCase {
  const char* scene;
  float volumeBefore;  // the global volume an earlier scene left
};

class MusicButtonTest : public ::testing::TestWithParam<MusicButtonCase> {};

TEST_P(MusicButtonTest, ShowsTheSoundAsItIsAndTheFirstPressSwitchesIt) {
  const MusicButtonCase& c = GetParam();
  testing_support::GameWorld g;
  eng::Audio& audio = *g.world.system<eng::Audio>();
  audio.setVolume(c.volumeBefore);
  g.load(c.scene);
  g.driver.step();
  eng::Image& img = *g.world.find("BtnMusic")->get<eng::Image>();
  bool on = c.volumeBefore != 0;
  EXPECT_EQ(img.pictureName(), on ? "music" : "no-music");
  g.driver.stepSeconds(1.5f);  // past the scene's own fade from black
  g.driver.click("BtnMusic");
  g.driver.stepFrames(3);
  EXPECT_EQ(audio.volume(), on ? 0 : 1);
  EXPECT_EQ(img.pictureName(), on ? "no-music" : "music");
}

INSTANTIATE_TEST_SUITE_P(Scenes, MusicButtonTest,
                         ::testing::Values(MusicButtonCase{"Menu", 0}, MusicButtonCase{"Levels", 0},
                                           MusicButtonCase{"Level1", 0}, MusicButtonCase{"Intro", 0},
                                           MusicButtonCase{"End", 0}, MusicButtonCase{"Credits", 0},
                                           MusicButtonCase{"End", 1}, MusicButtonCase{"Level1", 1}),
                         [](const ::testing::TestParamInfo<MusicButtonCase>& p) {
                           return std::string(p.param.scene) + (p.param.volumeBefore == 0 ? "SoundOff" : "SoundOn");
                         });

}  // namespace
