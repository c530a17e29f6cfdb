// Walkers in their attack: the attack plays once and the walk goes on at the enemy's own
// speed; one that a direction changer turns while its attack plays (its frictionless feet
// would glide on) stays on its own stretch of ground.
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
  float moundEnd;      // a mound from -moundEnd to moundEnd whose changer it meets in its attack
};

std::ostream& operator<<(std::ostream& o, const AttackCase& c) { return o << c.kind; }

// The goblin throws from the ground; the barbarian charges with a hop at double speed.
const AttackCase kAttackers[] = {
    {"Goblin1", "Goblin1Controller", 0.73f, 4.9f},
    {"Barbarian3", "Barbarian3EnemyController", 1.0f, 5.3f},
};

// The enemy walking left from x 0 on ground whose top is at `groundTop`, and the Hero (a
// plain marker) near enough to be charged.
json attacker(const AttackCase& c, float groundTop = kGroundTop) {
  return enemyAt(c.kind, {0, groundTop + c.feetToCentre}, json::array({controller(c.behaviour)}));
}
json heroNear(const AttackCase& c, float groundTop = kGroundTop) { return heroMarker(-2, groundTop + c.feetToCentre); }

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

// A mound with a direction changer just past each end; walking left from its middle, the
// enemy starts its attack just before it reaches the changer on the left.
TEST_P(AttackingWalker, TurnedByAChangerDuringItsAttackItStaysOnItsMound) {
  const AttackCase& c = GetParam();
  constexpr float kMoundTop = kGroundTop + 1;
  const float changerAt = c.moundEnd + 0.1f;
  BubbleScene s({box("Mound", "Platform", {0, kMoundTop - 0.5f}, {2 * c.moundEnd, 1}),
                 box("ChangerLeft", "DirectionChanger", {-changerAt, kMoundTop + 0.5f}, {0.4f, 1}, true),
                 box("ChangerRight", "DirectionChanger", {changerAt, kMoundTop + 0.5f}, {0.4f, 1}, true),
                 attacker(c, kMoundTop), heroNear(c, kMoundTop)});
  eng::Object& enemy = *s.object(c.kind).find("Enemy");
  for (float t = 0; t < 8; t += kFrame) {
    s.frames(1);
    ASSERT_GT(enemy.position().y, kMoundTop + c.feetToCentre - 0.1f) << "fell off at " << t << " s";
    ASSERT_LT(std::abs(enemy.position().x), c.moundEnd) << "left its mound at " << t << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AttackingWalker, testing::ValuesIn(kAttackers),
                         [](const testing::TestParamInfo<AttackCase>& i) { return i.param.kind; });

}  // namespace
