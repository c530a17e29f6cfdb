// What the shooting enemies throw, with the real Hero: a projectile in flight kills him,
// once, and is gone; one stuck in a platform is harmless. And the flight's own rules: the
// volley of the big dragon, a thrower defeated before its projectile bent down, the
// blades' ten seconds, and the arrow's and the rock's tilt.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/shooter_test_scene.h"
#include "objects/arrow_controller.h"
#include "objects/flame_controllers.h"
#include "objects/rock_controller.h"
#include "objects/zombie3_enemy_controller.h"
#include "platform/physics/body.h"

namespace {

using namespace bubble_test;
using namespace shooter_test;


struct HitCase {
  std::string name;
  json thrower;
  float heroX;
  std::string projectile;
};
std::ostream& operator<<(std::ostream& o, const HitCase& c) { return o << c.name; }

class ProjectileHit : public testing::TestWithParam<HitCase> {};

// The death starts once, however many of a volley's projectiles arrive, and the one that
// killed him is removed at once.
TEST_P(ProjectileHit, KillsTheHeroOnceAndIsRemoved) {
  const HitCase& c = GetParam();
  BubbleScene s({realHero(c.heroX), c.thrower});
  eng::Object& player = s.object("Hero/Player");
  eng::Object& dying = s.object("Hero/PlayerDying");
  int deaths = 0;
  size_t flyingBefore = 0, flyingAfter = 0;
  bool wasDying = false;
  for (float t = 0; t < 5.5f; t += kFrame) {
    size_t before = thrown(s, c.projectile).size();
    s.frames(1);
    if (dying.activeSelf() && !wasDying) {
      ++deaths;
      flyingBefore = before;
      flyingAfter = thrown(s, c.projectile).size();
    }
    wasDying = dying.activeSelf();
  }
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(player.activeSelf());
  EXPECT_GT(flyingBefore, 0u) << "killed by a projectile";
  EXPECT_EQ(flyingAfter, flyingBefore - 1) << "the one that hit him is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Throwers, ProjectileHit,
    testing::Values(HitCase{"ArcherArrow", enemyAt("Archer1", {0, kStandingY}, standing("Archer1Controller")), 3,
                            "Arrow"},
                    HitCase{"BigDragonVolley", enemyAt("Dragon2", {0, kGroundTop + 2}, standing("Dragon2EnemyController")),
                            -7.5f, "Flame2"}),
    [](const testing::TestParamInfo<HitCase>& i) { return i.param.name; });

}  // namespace

namespace {

using namespace bubble_test;
using namespace shooter_test;

// An arrow stuck in the ground is on the harmless layer: the Hero put right on it lives.
TEST(Projectiles, OneStuckInAPlatformNoLongerHarmsTheHero) {
  BubbleScene s({realHero(-8), enemyAt("Archer1", {0, kStandingY}, standing("Archer1Controller"))});
  eng::Object& player = s.object("Hero/Player");
  int ignored = s.world().layers().index("Ignored");
  eng::Ref<eng::Object> arrow;
  ASSERT_TRUE(s.runUntil([&] {
    auto all = thrown(s, "Arrow");
    if (!all.empty()) arrow = all.front();
    return arrow && arrow->layer() == ignored;
  }, 5));
  player.setPosition(arrow->position().xy() + eng::Vec2{0, 0.3f});
  s.seconds(0.5f);
  EXPECT_TRUE(player.activeSelf()) << "alive on a stuck arrow";
  EXPECT_TRUE(arrow) << "still there: it goes 3 s after sticking";
}

TEST(Projectiles, TheBigDragonsVolleyIsThreeFlamesFromOnePlaceThrownOneAndAHalfAndTwiceAsHard) {
  BubbleScene s({enemyAt("Dragon2", {0, kGroundTop + 2}, standing("Dragon2EnemyController"))});
  ASSERT_TRUE(s.runUntil([&] { return thrown(s, "Flame2").size() == 3; }, 3));
  auto volley = thrown(s, "Flame2");
  s.frames(2);
  float first = volley[0]->get<eng::Body>()->velocity().x;
  EXPECT_LT(first, 0) << "to the left";
  const float forces[] = {1, 1.5f, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(volley[i]->get<Flame2Controller>()->Force, forces[i]);
    EXPECT_NEAR(volley[i]->get<eng::Body>()->velocity().x / first, forces[i], 1e-3) << "same direction, own speed";
  }
}

// Defeated (removed) before its projectile passed half a unit, the thrower leaves it to
// fly on straight, with no gravity and, for an arrow, no tilt.
TEST(Projectiles, OneWhoseThrowerIsGoneBeforeItBendsFliesOnStraight) {
  BubbleScene s({enemyAt("Archer1", {0, kStandingY + 3}, standing("Archer1Controller"))});
  eng::Ref<eng::Object> archer = &s.object("Archer1");
  archer->find("Enemy")->get<eng::Body>()->setKinematic(true);  // it shoots from up high, where nothing stops the arrow
  ASSERT_TRUE(s.runUntil([&] { return !thrown(s, "Arrow").empty(); }, 3));
  eng::Ref<eng::Object> arrow = thrown(s, "Arrow").front();
  archer->destroy();
  s.seconds(1.5f);
  ASSERT_TRUE(arrow);
  EXPECT_GT(arrow->position().x, 5);
  EXPECT_EQ(arrow->get<eng::Body>()->gravityScale, 0);
  EXPECT_FLOAT_EQ(arrow->localRotation().z, -5) << "keeps its launch tilt";
}

TEST(Projectiles, AnArrowsNoseTurnsDownToFortyFourAndAHalfDegrees) {
  BubbleScene s({enemyAt("Archer1", {0, kStandingY + 6}, standing("Archer1Controller"))});
  s.object("Archer1").find("Enemy")->get<eng::Body>()->setKinematic(true);
  ASSERT_TRUE(s.runUntil([&] { return !thrown(s, "Arrow").empty(); }, 3));
  eng::Ref<eng::Object> arrow = thrown(s, "Arrow").front();
  s.frames(3);
  EXPECT_FLOAT_EQ(arrow->localRotation().y, 180) << "an unflipped archer shoots right";
  EXPECT_FLOAT_EQ(arrow->localRotation().z, -5);
  ASSERT_TRUE(s.runUntil([&] { return arrow->localRotation().z > 44; }, 3));
  s.seconds(0.3f);
  ASSERT_TRUE(arrow);
  EXPECT_FLOAT_EQ(arrow->localRotation().z, 44.5f);
  EXPECT_EQ(arrow->get<eng::Body>()->gravityScale, 0.4f);
}

// A knife that meets nothing is gone 10 s of game time after its first frame; a pause
// stops its clock.
TEST(Projectiles, AKnifeThatHitsNothingIsGoneAfterTenSecondsOfGameTime) {
  BubbleScene s({});
  eng::Ref<eng::Object> knife = &s.spawn("Prefabs/Objects/Knife", {0, 2, 0});
  s.frames(1);
  EXPECT_FLOAT_EQ(knife->localRotation().y, 180) << "no thrower moving left: thrown right";
  s.seconds(4);
  s.world().time.timeScale = 0;
  s.seconds(20);
  ASSERT_TRUE(knife) << "time stands still while paused";
  s.world().time.timeScale = 1;
  s.seconds(5.9f);
  EXPECT_TRUE(knife);
  s.seconds(0.15f);
  EXPECT_FALSE(knife);
}

// While a rock still turns, its facing follows its zombie's walking direction.
TEST(Projectiles, ARockFacesTheWayItsZombieWalksWhileItTurns) {
  json zombie = enemyAt("Zombie3", {0, kStandingY + 3}, json::array({{{"type", "Zombie3EnemyController"}}}));
  BubbleScene s({zombie});
  eng::Object& enemy = *s.object("Zombie3").find("Enemy");
  enemy.get<eng::Body>()->setGravityScale(0);
  ASSERT_TRUE(s.runUntil([&] { return !thrown(s, "Rock").empty(); }, 3));
  eng::Ref<eng::Object> rock = thrown(s, "Rock").front();
  ASSERT_TRUE(s.runUntil([&] { return rock->localRotation().z > 3; }, 2));
  EXPECT_FLOAT_EQ(rock->localRotation().y, 180) << "the zombie walks left";
  enemy.get<Zombie3EnemyController>()->MoveSpeed = 1.5f;
  s.frames(2);
  EXPECT_FLOAT_EQ(rock->localRotation().y, 0) << "turned with the zombie";
}

// Thrown over the edge of the level, a flame falls for ever; twenty units below the
// height it was thrown at it is removed, as it can never come back into play.
TEST(Projectiles, OneFallenFarBelowWhereItWasThrownIsRemoved) {
  BubbleScene s({enemyAt("Dragon1", {0, 40}, standing("Dragon1EnemyController"))});
  s.object("Dragon1").find("Enemy")->get<eng::Body>()->setKinematic(true);
  ASSERT_TRUE(s.runUntil([&] { return !thrown(s, "Flame1").empty(); }, 3));
  eng::Ref<eng::Object> flame = thrown(s, "Flame1").front();
  float launchY = flame->position().y, lastY = launchY;
  ASSERT_TRUE(s.runUntil([&] {
    if (flame) lastY = flame->position().y;
    return !flame;
  }, 10));
  EXPECT_LT(lastY, launchY - 19.5f);
  EXPECT_GT(lastY, launchY - 21) << "removed as it passed twenty units, long before the ground";
}

}  // namespace
