// The enemies that shoot, on their real templates: each one's countdown, attack animation
// and throw, and the flight of what it throws from the launch to sticking in a platform
// and its removal; a wind-up cut short by a bubble throws nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/shooter_test_scene.h"
#include "objects/archer1_controller.h"
#include "objects/barbarian3_enemy_controller.h"
#include "objects/dragon_enemy_controllers.h"
#include "objects/flame_controllers.h"
#include "platform/physics/body.h"
#include "platform/registry.h"
#include "platform/render/animator.h"

namespace {

using namespace bubble_test;
using namespace shooter_test;

constexpr float kTimeSlack = 0.04f;  // two frames

struct ShooterCase {
  std::string name;
  std::string kind;
  json enemy;      // component entries merged into the template's "Enemy" child
  float heroX;     // where a plain "Player" marker stands
  float attackAt;  // seconds from the start to the attack animation
  float throwAt;   // ... and to the throw
  std::string projectile;  // its template under Prefabs/Objects
  int volley;              // projectiles a throw makes
  eng::Vec2 spawn;         // where they are made, from the thrower's position
  float flight;            // the sign of their horizontal flight
  bool falls;              // gravity takes hold past half a unit
  float stickDelay;        // seconds from sticking to removal
  std::string linkComponent, linkField;  // the projectile's link to its thrower
};

std::ostream& operator<<(std::ostream& o, const ShooterCase& c) { return o << c.name; }

// The feet of every shooter on the ground: ordinary walkers stand 0.75 above them, the
// big ones 1, the big dragon 2.
float standingY(const std::string& kind) {
  if (kind == "Dragon2") return kGroundTop + 2.0f;
  if (kind == "Dragon1" || kind == "Barbarian3") return kGroundTop + 1.0f;
  return kStandingY;
}

// A ground, walls far to each side (where straight-flying blades stick), the shooter, and
// the Hero as a plain marker.
json shooterAt(const ShooterCase& c, float x) { return enemyAt(c.kind, {x, standingY(c.kind)}, c.enemy); }

class ShooterScene : public BubbleScene {
 public:
  explicit ShooterScene(const ShooterCase& c)
      : BubbleScene({shooterAt(c, 0), box("WallLeft", "Platform", {-9, 0}, {1, 8}),
                     box("WallRight", "Platform", {9, 0}, {1, 8}),
                     heroMarker(c.heroX, standingY(c.kind))}),
        kase(c),
        root(object(c.kind)),
        enemy(*root.find("Enemy")) {}

  std::vector<eng::Object*> thrown() { return shooter_test::thrown(*this, kase.projectile); }
  // Steps frames until the first throw; its time, or -1.
  float untilThrow(float maxSeconds) {
    for (float t = 0; t <= maxSeconds; t += kFrame) {
      if (!thrown().empty()) return t;
      if (attackSeen < 0 && clipOf(enemy) == "Attacking") attackSeen = t;
      thrownFrom = enemy.position().xy();
      frames(1);
      thrownFrom = enemy.position().xy();
    }
    return -1;
  }
  static std::string clipOf(eng::Object& o) {
    auto* animator = o.get<eng::Animator>();
    return animator ? animator->currentClipName() : "";
  }

  const ShooterCase& kase;
  eng::Object& root;
  eng::Object& enemy;
  float attackSeen = -1;
  eng::Vec2 thrownFrom;
};

std::vector<ShooterCase> Shooters() {
  auto walking = [](const std::string& type) { return json::array({controller(type)}); };
  json flippedArcher = standing("Archer1Controller");
  flippedArcher.push_back({{"type", "Sprite"}, {"flipX", true}});
  return {
      {"Archer1FacingRight", "Archer1", standing("Archer1Controller"), kFar, 2.0f, 2.45f, "Arrow", 1, {0.5f, -0.13f}, 1,
       true, 3, "ArrowController", "goArcher"},
      {"Archer1FlippedFacingLeft", "Archer1", flippedArcher, kFar, 2.0f, 2.45f, "Arrow", 1, {-0.5f, -0.13f}, -1, true,
       3, "ArrowController", "goArcher"},
      {"Zombie3WalkingLeft", "Zombie3", walking("Zombie3EnemyController"), kFar, 2.0f, 2.35f, "Rock", 1,
       {-0.5f, -0.13f}, -1, true, 3, "RockController", "goZombie3"},
      {"Goblin1WalkingLeft", "Goblin1", walking("Goblin1Controller"), kFar, 3.0f, 3.45f, "Weapon", 1, {-0.5f, -0.13f},
       -1, false, 0.1f, "WeaponController", "goGoblin"},
      {"Dragon1WalkingLeft", "Dragon1", walking("Dragon1EnemyController"), kFar, 2.0f, 2.45f, "Flame1", 1,
       {-1, -0.13f}, -1, true, 0.2f, "Flame1Controller", "go"},
      {"Dragon1StandingFacingLeft", "Dragon1", standing("Dragon1EnemyController"), kFar, 2.0f, 2.45f, "Flame1", 1,
       {-1, -0.13f}, -1, true, 0.2f, "Flame1Controller", "go"},
      {"Dragon2", "Dragon2", walking("Dragon2EnemyController"), kFar, 2.0f, 2.45f, "Flame2", 3, {-2.5f, -0.13f}, -1,
       true, 0.2f, "Flame2Controller", "go"},
      {"Barbarian3HeroWithinReach", "Barbarian3", walking("Barbarian3EnemyController"), -3, 3.0f, 3.1f, "Knife", 1,
       {-0.5f, -0.43f}, -1, false, 0.1f, "KnifeController", "goBarbarian3"},
      {"Barbarian3StandingStillThrowsRight", "Barbarian3", standing("Barbarian3EnemyController", {{"MoveSpeed", 0}}), 3, 3.0f, 3.1f, "Knife", 1,
       {0.5f, -0.43f}, 1, false, 0.1f, "KnifeController", "goBarbarian3"},
  };
}

class Shooting : public testing::TestWithParam<ShooterCase> {};

// The countdown, the attack animation, the throw with its place and link, and the
// projectile's flight: straight for half a unit, then bent down (or straight on for the
// blades) until it sticks in a platform, harmless, and is removed after its delay.
TEST_P(Shooting, CountsDownPlaysTheAttackAndThrowsItsProjectile) {
  const ShooterCase& c = GetParam();
  ShooterScene s(c);
  float thrownAt = s.untilThrow(c.throwAt + 1);
  ASSERT_GE(thrownAt, 0) << "nothing thrown";
  EXPECT_NEAR(thrownAt, c.throwAt, kTimeSlack);
  EXPECT_NEAR(s.attackSeen, c.attackAt, kTimeSlack) << "the attack animation starts the wind-up";

  std::vector<eng::Object*> volley = s.thrown();
  ASSERT_EQ(volley.size(), size_t(c.volley));
  eng::Ref<eng::Object> first = volley.front();
  for (eng::Object* p : volley) {
    eng::Vec2 offset = p->position().xy() - s.thrownFrom;
    EXPECT_NEAR(offset.x, c.spawn.x, 1e-3);
    EXPECT_NEAR(offset.y, c.spawn.y, 1e-3);
    eng::Component* link = p->componentByType(c.linkComponent);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->classInfo()->field(c.linkField)->write(*link), "/" + s.enemy.path()) << "knows its thrower";
  }

  s.frames(2);
  eng::Body& body = *first->get<eng::Body>();
  EXPECT_EQ(body.velocity().x > 0 ? 1 : -1, c.flight);
  EXPECT_EQ(body.gravityScale, 0) << "straight for its first half unit";
  float startX = first->position().x;
  ASSERT_TRUE(s.runUntil([&] { return std::abs(first->position().x - startX) > 0.6f; }, 2));
  EXPECT_EQ(body.gravityScale, c.falls ? 0.4f : 0.0f);

  int ignored = s.world().layers().index("Ignored");
  ASSERT_TRUE(s.runUntil([&] { return first && first->layer() == ignored; }, 6)) << "sticks in a platform";
  EXPECT_EQ(body.velocity(), (eng::Vec2{0, 0}));
  eng::Vec3 stuckAt = first->position();
  float removedAfter = 0;
  while (first && removedAfter < c.stickDelay + 1) {
    s.frames(1);
    removedAfter += kFrame;
    if (first) {
      EXPECT_EQ(first->position(), stuckAt) << "stays where it stuck";
    }
  }
  EXPECT_FALSE(first);
  EXPECT_NEAR(removedAfter, c.stickDelay, kTimeSlack);
}

// Trapped the moment its attack animation starts, the enemy throws nothing at the end of
// the wind-up, nor while it floats in its bubble.
TEST_P(Shooting, AWindUpCutShortByABubbleThrowsNothing) {
  const ShooterCase& c = GetParam();
  ShooterScene s(c);
  ASSERT_TRUE(s.runUntil([&] { return ShooterScene::clipOf(s.enemy) == "Attacking"; }, c.attackAt + 1));
  parentOf(s.root).SetBubbleActive();
  s.seconds(c.throwAt - c.attackAt + 1);
  EXPECT_TRUE(s.thrown().empty());
  EXPECT_TRUE(active(s.root, "Bubble"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Shooting, testing::ValuesIn(Shooters()),
                         [](const testing::TestParamInfo<ShooterCase>& i) { return i.param.name; });

}  // namespace

namespace {

using namespace bubble_test;
using namespace shooter_test;

size_t count(BubbleScene& s, const char* projectile) { return thrown(s, projectile).size(); }

TEST(ShootingEdges, AnArcherWithShootingOffNeverShootsAndGoesOnFromWhereItsCountdownStood) {
  BubbleScene s({heroMarker(kFar), enemyAt("Archer1", {0, kStandingY},
                                     {controller("Archer1Controller", {{"IsMoving", false}, {"EnableShooting", false}})})});
  auto& archer = *s.object("Archer1").find("Enemy")->get<Archer1Controller>();
  s.seconds(6);
  EXPECT_EQ(count(s, "Arrow"), 0u);
  archer.EnableShooting = true;
  s.seconds(2.4f);
  EXPECT_EQ(count(s, "Arrow"), 0u);
  s.seconds(0.1f);
  EXPECT_EQ(count(s, "Arrow"), 1u) << "2.45 s after the flag was turned on";
}

// Due while the Hero is 6 units away, the charge waits for him and comes the moment he is
// within 5; the speed doubles for 1.3 s and the next charge is 3 s later.
TEST(ShootingEdges, ABarbarianChargesTheMomentTheHeroIsWithinFiveUnits) {
  float y = kGroundTop + 1;
  BubbleScene s({heroMarker(6, y), enemyAt("Barbarian3", {0, y}, {controller("Barbarian3EnemyController",
                                                                          {{"IsMoving", false}})})});
  eng::Object& hero = s.object("Player");
  auto& barbarian = *s.object("Barbarian3").find("Enemy")->get<Barbarian3EnemyController>();
  s.seconds(4);
  EXPECT_EQ(count(s, "Knife"), 0u);
  EXPECT_FALSE(barbarian.IsMoving);
  hero.setPosition(eng::Vec2{4.9f, y});
  s.frames(2);
  EXPECT_TRUE(barbarian.IsMoving) << "a barbarian placed standing walks from its first charge on";
  EXPECT_FLOAT_EQ(barbarian.MoveSpeed, -3);
  EXPECT_GT(barbarian.rb->velocity().y, 1) << "a hop";
  s.seconds(0.6f);
  EXPECT_EQ(count(s, "Knife"), 2u);
  s.seconds(0.75f);
  EXPECT_FLOAT_EQ(barbarian.MoveSpeed, -1.5f) << "back to walking speed 1.3 s into the charge";
  hero.setPosition(eng::Vec2{barbarian.object().position().x + 2, y});
  s.seconds(1.55f);
  EXPECT_FLOAT_EQ(barbarian.MoveSpeed, -1.5f);
  s.seconds(0.15f);
  EXPECT_FLOAT_EQ(barbarian.MoveSpeed, -3) << "the next charge, 3 s after the first";
}

// Due in mid-air, the goblin throws on the first frame it stands on the ground again.
TEST(ShootingEdges, AGoblinInTheAirThrowsTheFirstFrameAfterItLands) {
  json goblin = enemyAt("Goblin1", {0, kStandingY + 2.5f},
                        {controller("Goblin1Controller", {{"IsMoving", false}}), {{"type", "Body"}, {"gravityScale", 0.04}}});
  BubbleScene s({heroMarker(kFar), goblin});
  eng::Object& enemy = *s.object("Goblin1").find("Enemy");
  eng::Body& body = *enemy.get<eng::Body>();
  float landed = -1, attack = -1;
  for (float t = kFrame; t < 8 && attack < 0; t += kFrame) {
    s.frames(1);
    if (landed < 0 && t > 0.1f && body.velocity().y == 0) landed = t;
    if (ShooterScene::clipOf(enemy) == "Attacking") attack = t;
  }
  ASSERT_GT(landed, 3.1f) << "the countdown is due in the air";
  EXPECT_NEAR(attack, landed, 1e-4) << "the throw begins on the landing frame";
  s.seconds(0.43f);
  EXPECT_EQ(count(s, "Weapon"), 0u);
  s.seconds(0.04f);
  EXPECT_EQ(count(s, "Weapon"), 1u) << "0.45 s after the throw began";
}

// Ten units from its start, a standing dragon glides back at 0.5 units a second: within
// half a unit after 19 s, where it stops returning.
TEST(ShootingEdges, ADragonSentBackGlidesToWithinHalfAUnitOfItsStartInNineteenSeconds) {
  float y = kGroundTop + 1;
  BubbleScene s({heroMarker(kFar), enemyAt("Dragon1", {0, y}, {controller("Dragon1EnemyController", {{"IsMoving", false}})})});
  eng::Object& enemy = *s.object("Dragon1").find("Enemy");
  auto& dragon = *enemy.get<Dragon1EnemyController>();
  s.frames(2);
  enemy.setPosition(eng::Vec2{10, y});
  dragon.EnableMoveTowardsStartingPoint = true;
  s.seconds(18.9f);
  EXPECT_TRUE(dragon.EnableMoveTowardsStartingPoint);
  EXPECT_NEAR(enemy.position().x, 0.55f, 0.05f);
  s.seconds(0.2f);
  EXPECT_FALSE(dragon.EnableMoveTowardsStartingPoint) << "home";
  float home = enemy.position().x;
  EXPECT_NEAR(home, 0.5f, 0.02f);
  s.seconds(1);
  EXPECT_EQ(enemy.position().x, home) << "no longer returning";
}

}  // namespace
