// A level plays the same however it is reached: walked into from the level before it,
// or loaded first. The Hero's walk-in is made of physics steps, so it shows on which
// frames the new level's steps fall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object.h"
#include "shared/variables.h"
#include "support/game_world.h"

namespace {

using testing_support::GameWorld;

constexpr int kWalkInFrames = 90;  // the walk-in takes about 80 frames

std::vector<float> heroWalkIn(GameWorld& g) {
  std::vector<float> xs;
  for (int i = 0; i < kWalkInFrames; ++i) {
    g.driver.step();
    eng::Object* hero = g.world.find("Player");
    xs.push_back(hero ? hero->position().x : -1000);
  }
  return xs;
}

std::vector<float> walkInLoadedFirst() {
  GameWorld g;
  g.load("Level24");
  return heroWalkIn(g);
}

// Level 23 cleared after `idleFrames` frames of standing there, then left by its arrow,
// so the game has run a number of frames that is not a whole number of physics steps.
std::vector<float> walkInFromLevel23(int idleFrames) {
  GameWorld g;
  g.load("Level23");
  EXPECT_TRUE(g.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 5));
  g.driver.stepFrames(idleFrames);
  Variables::Levels::LevelEnemies[23] = 0;
  g.driver.step();  // the arrow shows
  g.driver.click("ArrowRight");
  EXPECT_TRUE(g.driver.runUntil([&] { return g.world.sceneName() == "Level24"; }, 5));
  return heroWalkIn(g);
}

class LevelRouteTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelRouteTest, TheHeroWalksIntoLevel24FromLevel23OnTheSameFramesAsWhenItIsLoadedFirst) {
  std::vector<float> fresh = walkInLoadedFirst();
  std::vector<float> reached = walkInFromLevel23(GetParam());
  ASSERT_EQ(reached.size(), fresh.size());
  for (size_t frame = 0; frame < fresh.size(); ++frame)
    ASSERT_EQ(reached[frame], fresh[frame]) << "frame " << frame << " of the walk-in";
}

INSTANTIATE_TEST_SUITE_P(FramesStoodInLevel23, LevelRouteTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "After" + std::to_string(p.param) + "IdleFrames";
                         });

}  // namespace
