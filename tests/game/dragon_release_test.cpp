// A dragon released from a bubble that expired glides back to where it stood at the
// start, half a unit a second, and stops within half a unit of it; any other kind walks
// on from where its bubble let it go.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/shooter_test_scene.h"
#include "objects/dragon_enemy_controllers.h"

namespace {

using namespace bubble_test;
using namespace shooter_test;

struct DragonCase {
  std::string kind, controller;
  float feet;  // the position's height above the ground
};
std::ostream& operator<<(std::ostream& o, const DragonCase& c) { return o << c.kind; }

class DragonRelease : public testing::TestWithParam<DragonCase> {};

TEST_P(DragonRelease, ADragonReleasedByAnExpiredBubbleGlidesBackToItsStartingPoint) {
  const DragonCase& c = GetParam();
  BubbleScene s({enemyAt(c.kind, {0, kGroundTop + c.feet}, standing(c.controller, {{"EnableShooting", false}}))});
  eng::Object& root = s.object(c.kind);
  eng::Object& enemy = *root.find("Enemy");
  auto& behaviour = *enemy.get<DragonEnemyController>();
  s.frames(2);
  eng::Vec3 start = enemy.position();

  parentOf(root).SetBubbleActive();
  s.frames(1);
  bubbleOf(*root.find("Bubble")).TimeToLive(3);
  ASSERT_TRUE(s.runUntil([&] { return active(root, "Enemy"); }, 4)) << "released when its bubble expired";
  EXPECT_TRUE(behaviour.EnableMoveTowardsStartingPoint) << "its release sends it back";
  eng::Vec3 releasedAt = enemy.position();
  EXPECT_GT(releasedAt.y - start.y, 0.5f) << "let go up where the bubble floated";

  ASSERT_TRUE(s.runUntil([&] { return !behaviour.EnableMoveTowardsStartingPoint; }, 20)) << "home again";
  eng::Vec3 home = enemy.position();
  EXPECT_LT(std::hypot(home.x - start.x, home.y - start.y), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DragonRelease,
                         testing::Values(DragonCase{"Dragon1", "Dragon1EnemyController", 1},
                                         DragonCase{"Dragon2", "Dragon2EnemyController", 2}),
                         [](const testing::TestParamInfo<DragonCase>& i) { return i.param.kind; });

}  // namespace
