// Walkers in their attack: the attack plays once and the walk goes on at the enemy's own
// speed; an enemy on the ground stands while it attacks (the ground has no friction, so a
// body left alone would glide on), and one that meets a direction changer meanwhile stays
// on its own stretch of ground.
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
  float feetToCentre;   // its position above the ground it stands on
  bool standsToAttack;  // attacks from the ground (the charge hops instead)
};

std::ostream& operator<<(std::ostream& o, const AttackCase& c) { return o << c.kind; }

const AttackCase kAttackers[] = {
    {"Goblin1", "Goblin1Controller", 0.73f, true},
    {"Barbarian3", "Barbarian3EnemyController", 1.0f, false},
};

// The enemy walking left from x 0 on ground whose top is at `groundTop`, and the Hero (a
// plain marker) near enough to be charged.
json attacker(const AttackCase& c, float groundTop = kGroundTop) {
  return enemyAt(c.kind, {0, groundTop + c.feetToCentre}, json::array({controller(c.behaviour)}));
}
json heroNear(const AttackCase& c, float groundTop = kGroundTop) { return heroMarker(-2, groundTop + c.feetToCentre); }

bool attacking(eng::Object& enemy) { return enemy.get<eng::Animator>()->currentClipName() == "Attacking"; }

class AttackingWalker : public testing::TestWithParam<AttackCase> {};

// The attack plays once (the kind sets its "Attacking" flag and the walk's controller takes
// it as a trigger), and the enemy then walks on at its own speed, the charge's double speed
// over; one that attacks from the ground stands while it does.
TEST_P(AttackingWalker, PlaysItsAttackOnceAndWalksOnAtItsOwnSpeed) {
  const AttackCase& c = GetParam();
  BubbleScene s({attacker(c), heroNear(c)});
  eng::Object& enemy = *s.object(c.kind).find("Enemy");
  ASSERT_TRUE(s.runUntil([&] { return attacking(enemy); }, 4));
  float attackFrom = enemy.position().x;
  ASSERT_TRUE(s.runUntil([&] { return !attacking(enemy); }, 1)) << "the attack plays once";
  if (c.standsToAttack) {
    EXPECT_NEAR(enemy.position().x, attackFrom, 0.05f) << "stands while it attacks";
  }
  s.seconds(1.5f);
  EXPECT_FLOAT_EQ(std::abs(enemy.get<IEnemyController>()->MoveSpeed), kWalkSpeed);
  EXPECT_FLOAT_EQ(std::abs(enemy.get<eng::Body>()->velocity().x), kWalkSpeed);
  EXPECT_TRUE(enemy.get<eng::Animator>()->getBool("Walking"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, AttackingWalker, testing::ValuesIn(kAttackers),
                         [](const testing::TestParamInfo<AttackCase>& i) { return i.param.kind; });

}  // namespace

namespace {

using namespace bubble_test;
using namespace shooter_test;

// A mound 9.8 units wide with a direction changer at each end; the goblin walks left from
// its middle and starts its throw just as it reaches the changer at the left end.
TEST(AttackingWalkerOnAMound, AGoblinThrowingAtTheChangerStaysOnItsMound) {
  constexpr float kMoundTop = kGroundTop + 1, kMoundEnd = 4.9f;
  const AttackCase& goblin = kAttackers[0];
  BubbleScene s({box("Mound", "Platform", {0, kMoundTop - 0.5f}, {2 * kMoundEnd, 1}),
                 box("ChangerLeft", "DirectionChanger", {-5, kMoundTop + 0.5f}, {0.4f, 1}, true),
                 box("ChangerRight", "DirectionChanger", {5, kMoundTop + 0.5f}, {0.4f, 1}, true),
                 attacker(goblin, kMoundTop)});
  eng::Object& enemy = *s.object("Goblin1").find("Enemy");
  for (float t = 0; t < 8; t += kFrame) {
    s.frames(1);
    ASSERT_GT(enemy.position().y, kMoundTop + goblin.feetToCentre - 0.1f) << "fell off at " << t << " s";
    ASSERT_LT(std::abs(enemy.position().x), kMoundEnd) << "left its mound at " << t << " s";
  }
}

}  // namespace
