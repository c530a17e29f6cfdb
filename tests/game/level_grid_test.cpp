// The bot's reading of a level, on the real maps: where the Hero can stand, and that from
// his start he can reach the floor of every enemy by walking and jumping.
#include <gtest/gtest.h>

#include "bot/level_grid.h"
#include "platform/object.h"
#include "platform/physics/collider.h"
#include "shared/variables.h"
#include "support/game_world.h"

namespace {

using testing_support::GameWorld;

std::vector<int> builtLevels() {
  GameWorld probe;
  std::vector<int> levels;
  for (auto& [level, enemies] : Variables::Levels::InitLevelEnemies)
    if (probe.world.sceneExists("Level" + std::to_string(level))) levels.push_back(level);
  return levels;
}

class LevelGridOfLevel : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    g.load("Level" + std::to_string(GetParam()));
    g.driver.stepFrames(2);
    grid = bot::LevelGrid::scan(g.world, Variables::Player::MoveSpeed);
    ASSERT_FALSE(grid.empty());
  }
  GameWorld g;
  bot::LevelGrid grid;
};

TEST_P(LevelGridOfLevel, NoStandingPlaceIsDeadly) {
  for (int y = 0; y < grid.height(); ++y)
    for (int x = 0; x < grid.width(); ++x) {
      bot::Cell c{x, y};
      if (grid.standable(c)) {
        EXPECT_FALSE(grid.deadly(c)) << "cell " << x << "," << y;
      }
    }
}

TEST_P(LevelGridOfLevel, EveryEnemysFloorCanBeReachedFromTheStart) {
  eng::Object* hero = g.world.find("Player");
  ASSERT_NE(hero, nullptr);
  // The Hero's start: where his walk-in ends.
  eng::Vec2 start{hero->position().x, hero->position().y};
  auto from = grid.standingCell(start);
  for (int dx = 1; !from && dx < 12; ++dx) from = grid.standingCell({start.x + float(dx), start.y});
  ASSERT_TRUE(from.has_value());
  for (eng::Object* parent : g.world.findAllWithTag("EnemyParent")) {
    eng::Object* enemy = parent->find("Enemy");
    if (!enemy) continue;
    // Its feet: the bottom of its box; a big figure's lie farther below its centre than the Hero's.
    float feet = enemy->position().y - bot::HeroShape::kFeet;
    if (auto* box = enemy->get<eng::BoxCollider>()) feet = enemy->position().y + box->offset.y - box->size.y / 2;
    bot::Cell at = grid.cellAt({enemy->position().x, feet + 0.05f});
    bool reached = grid.firstMove(*from, [at](bot::Cell c) { return c.y == at.y && std::abs(c.x - at.x) <= 1; }).has_value();
    EXPECT_TRUE(reached) << parent->name() << " at cell " << at.x << "," << at.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelGridOfLevel, testing::ValuesIn(builtLevels()),
                         [](const testing::TestParamInfo<int>& level) { return "Level" + std::to_string(level.param); });

TEST(LevelGridTest, WaterKillsInItNotBesideIt) {
  GameWorld g;
  g.load("Level7");
  g.driver.stepFrames(2);
  bot::LevelGrid grid = bot::LevelGrid::scan(g.world, 3);
  int pools = 0;
  for (int x = 1; x + 1 < grid.width(); ++x) {
    bot::Cell water{x, 2}, bank{x - 1, 3};
    if (!grid.deadly(water) || grid.deadly({x - 1, 2})) continue;
    ++pools;
    EXPECT_TRUE(grid.standable(bank)) << "the bank left of the pool at column " << x;
    EXPECT_FALSE(grid.standable({x, 3}));
  }
  EXPECT_GT(pools, 0);
}

}  // namespace
