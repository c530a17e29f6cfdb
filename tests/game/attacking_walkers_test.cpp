// Walkers in their attack: the attack plays once and the walk goes on at the enemy's own
// speed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/shooter_test_scene.h"
#include "objects/i_enemy_controller.h"
#include "platform/physics/body.h"
#include "platform/render/animator.h"

namespace {

using namespace bubble_test;
using namespace shooter_test;

constexpr float kWalkSpeed = 1.5f;

struct AttackCase {
  std::string kind, behaviour;
  float feetToCentre;  // its position above the ground it stands on
};

std::ostream& operator<<(std::ostream& o, const AttackCase& c) { return o << c.kind; }

// The goblin throws from the ground; the barbarian charges with a hop at double speed.
const AttackCase kAttackers[] = {
    {"Goblin1", "Goblin1Controller", 0.73f},
    {"Barbarian3", "Barbarian3EnemyController", 1.0f},
};

// The enemy walking left from x 0, and the Hero (a plain marker) near enough to be charged.
json attacker(const AttackCase& c) {
  return enemyAt(c.kind, {0, kGroundTop + c.feetToCentre}, json::array({controller(c.behaviour)}));
}
json heroNear(const AttackCase& c) { return heroMarker(-2, kGroundTop + c.feetToCentre); }

bool attacking(eng::Object& enemy) { return enemy.get<eng::Animator>()->currentClipName() == "Attacking"; }

class AttackingWalker : public testing::TestWithParam<AttackCase> {};

// The kinds set their "Attacking" flag and never clear it; the walk's animation takes it
// as a trigger, so the attack plays once and the enemy walks on, the charge's double speed
// over by then.
TEST_P(AttackingWalker, PlaysItsAttackOnceAndWalksOnAtItsOwnSpeed) {
  const AttackCase& c = GetParam();
  BubbleScene s({attacker(c), heroNear(c)});
  eng::Object& enemy = *s.object(c.kind).find("Enemy");
  ASSERT_TRUE(s.runUntil([&] { return attacking(enemy); }, 4));
  ASSERT_TRUE(s.runUntil([&] { return !attacking(enemy); }, 1)) << "the attack plays once";
  s.seconds(1.5f);
  EXPECT_FALSE(attacking(enemy));
  EXPECT_FLOAT_EQ(std::abs(enemy.get<IEnemyController>()->MoveSpeed), kWalkSpeed);
  EXPECT_FLOAT_EQ(std::abs(enemy.get<eng::Body>()->velocity().x), kWalkSpeed);
  EXPECT_TRUE(enemy.get<eng::Animator>()->getBool("Walking"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, AttackingWalker, testing::ValuesIn(kAttackers),
                         [](const testing::TestParamInfo<AttackCase>& i) { return i.param.kind; });

}  // namespace
