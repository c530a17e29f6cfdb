// Level 33's zombie wave, played on the real level: five seconds in, wherever the Hero is,
// nine zombies are made one after another off the screen on the left, in the wave's
// order; each walks in harmless ("NPC") through the left wall and becomes an ordinary
// enemy once past x -6.8, a trapped one too when its bubble carries it there; one
// defeated before is skipped; the level counts them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "objects/enemy_parent_controller.h"
#include "objects/i_enemy_controller.h"
#include "platform/object.h"
#include "platform/world.h"
#include "scenes/level33_scene_controller.h"
#include "shared/variables.h"
#include "support/game_world.h"

namespace {

constexpr int kLevel = 33;
constexpr float kFrame = 1.0f / 60;
using Wave = Level33SceneController;

// The kinds of the wave in the order they come: the table's calls by their delays, those
// due together in the order scheduled.
std::vector<std::string> kindsInOrder() {
  std::vector<Wave::Arrival> wave(std::begin(Wave::kWave), std::end(Wave::kWave));
  std::stable_sort(wave.begin(), wave.end(), [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
  std::vector<std::string> kinds;
  for (const auto& a : wave) kinds.push_back(std::string(a.call).substr(std::string("Show").size()));
  return kinds;
}

class Level33Script : public testing::Test {
 protected:
  void SetUp() override {
    g.load("Level33");
    g.driver.step();
    placed = g.world.findAllWithTag("EnemyParent").size();
  }
  // The wave's zombies made so far, in the order they were made.
  std::vector<eng::Object*> zombies() {
    std::vector<eng::Object*> out;
    for (eng::Object* e : g.world.findAllWithTag("EnemyParent"))
      if (e->name().find("(Clone)") != std::string::npos) out.push_back(e);
    return out;
  }
  int enemies() { return Variables::Levels::LevelEnemies[kLevel]; }
  int layer(const char* name) { return g.world.layers().index(name); }

  testing_support::GameWorld g;
  size_t placed = 0;
};

struct HeroCase {
  const char* name;
  float heroX;  // where the Hero is put once he has walked in
};

void PrintTo(const HeroCase& c, std::ostream* os) { *os << c.name; }

class Level33Wave : public Level33Script, public testing::WithParamInterface<HeroCase> {};

TEST_P(Level33Wave, StartsOnTheFirstFrameAfterFiveSecondsInTheTablesOrder) {
  ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 5));
  eng::Object* hero = g.world.find("Player");
  hero->setPosition(eng::Vec3{GetParam().heroX, hero->position().y + 2, 0});
  ASSERT_TRUE(g.driver.runUntil([&] { return !zombies().empty(); }, 8));
  float first = g.world.time.time;
  // The first frame past 5 s schedules the wave; its first call is due 0.1 s later.
  EXPECT_NEAR(first, 5 + Wave::kWave[0].seconds, 2 * kFrame);
  ASSERT_TRUE(g.driver.runUntil([&] { return zombies().size() == std::size(Wave::kWave); }, 6));
  std::vector<std::string> kinds;
  for (eng::Object* z : zombies()) kinds.push_back(z->name().substr(0, z->name().find("(Clone)")));
  EXPECT_EQ(kinds, kindsInOrder());
  EXPECT_EQ(enemies(), int(placed + std::size(Wave::kWave)));
}

INSTANTIATE_TEST_SUITE_P(Level33, Level33Wave,
                         testing::Values(HeroCase{"HeroAtHisStart", -5}, HeroCase{"HeroFarRight", 50}),
                         [](const testing::TestParamInfo<HeroCase>& c) { return std::string(c.param.name); });

TEST_F(Level33Script, AZombieWalksInHarmlessThroughTheWallAndJoinsPastTheLine) {
  ASSERT_TRUE(g.driver.runUntil([&] { return !zombies().empty(); }, 8));
  eng::Object* zombie = zombies().front()->find("Enemy");
  auto* walk = zombie->get<IEnemyController>();
  EXPECT_NEAR(zombie->position().x, Wave::kEntry.x, 0.1f);
  EXPECT_EQ(zombie->layer(), layer("NPC"));
  EXPECT_GT(walk->MoveSpeed, 0) << "it walks right, into the level";
  EXPECT_FALSE(walk->LevelSplitterEnabled);
  ASSERT_TRUE(g.driver.runUntil([&] { return zombie->position().x > Wave::kJoinsAtX; }, 10)) << "it passes the wall";
  g.driver.step();
  EXPECT_EQ(zombie->layer(), layer("Enemy"));
  EXPECT_TRUE(walk->LevelSplitterEnabled);
}

TEST_F(Level33Script, ATrappedZombieCarriedPastTheLineIsSwitchedAndADefeatedOneIsSkipped) {
  ASSERT_TRUE(g.driver.runUntil([&] { return zombies().size() >= 2; }, 8));
  eng::Object* trapped = zombies()[0];
  eng::Object* defeated = zombies()[1];
  eng::Ref<eng::Object> enemy = trapped->find("Enemy");
  trapped->get<EnemyParentController>()->SetBubbleActive();
  defeated->destroy();
  g.driver.step();
  eng::Object* bubble = trapped->find("Bubble/Body");
  bubble->setPosition(eng::Vec3{Wave::kJoinsAtX + 1, 0, 0});
  g.driver.stepFrames(2);
  ASSERT_TRUE(enemy);
  EXPECT_FALSE(enemy->activeSelf()) << "still in its bubble";
  EXPECT_EQ(enemy->layer(), layer("Enemy"));
  EXPECT_TRUE(enemy->get<IEnemyController>()->LevelSplitterEnabled);
}

TEST_F(Level33Script, TheLevelIsCompleteOnlyWhenTheWaveIsDefeatedToo) {
  ASSERT_TRUE(g.driver.runUntil([&] { return zombies().size() == std::size(Wave::kWave); }, 12));
  const int all = int(placed + std::size(Wave::kWave));
  ASSERT_EQ(enemies(), all);
  Variables::Levels::LevelEnemies[kLevel] = 1;  // all but the last one
  g.driver.step();
  EXPECT_FALSE(g.world.find("ArrowRight")) << "the way out stays closed";
  Variables::Levels::LevelEnemies[kLevel] = 0;
  g.driver.step();
  EXPECT_TRUE(g.world.find("ArrowRight"));
}

}  // namespace
