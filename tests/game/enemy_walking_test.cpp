// The walking enemy: it walks at its speed, turns at direction changers and level
// splitters, is trapped by a small bubble, and dies in water and traps.
#include <gtest/gtest.h>

#include "game/bubble_test_scene.h"
#include "objects/i_enemy_controller.h"
#include "shared/variables.h"

namespace {

using namespace bubble_test;

constexpr const char* kZombie = "Prefabs/Characters/Zombie1";

// Builds the zombie's scene entry with changed fields on its Enemy child. The type entry picks the
// component the fields go to: passing MoveSpeed 0 changes that one field of IEnemyController and
// leaves the template's others. The fields are copied first because the argument is const.
json walker(eng::Vec2 at, const json& enemyFields = json::object()) {
  json o = instance(kZombie, at);
  json fields = enemyFields;
  fields["type"] = "IEnemyController";
  o["set"] = {{"Enemy", {{"components", {fields}}}}};
  return o;
}

// Dereferences both lookups unchecked, so the root must have an Enemy child with an
// IEnemyController.
IEnemyController& walkerOf(eng::Object& root) { return *root.find("Enemy")->get<IEnemyController>(); }

// The sign of MoveSpeed is the walking direction, negative for left. The enemy walks between
// changers at -2 and 2, so one run covers a turn at either side.
TEST(EnemyWalking, WalksLeftAndTurnsAtEachDirectionChanger) {
  BubbleScene s({walker({0, kStandingY}), box("ChangerLeft", "DirectionChanger", {-2, kStandingY}, {0.2f, 2}, true),
                 box("ChangerRight", "DirectionChanger", {2, kStandingY}, {0.2f, 2}, true)});
  eng::Object& zombie = s.object("Zombie1");
  eng::Object& enemy = *zombie.find("Enemy");
  s.seconds(0.5f);
  // At 1.5 units a second half a second covers about 0.75, so -0.5 leaves room for the start.
  EXPECT_LT(enemy.position().x, -0.5f);
  EXPECT_EQ(enemy.localRotation().y, 0) << "faces left";
  EXPECT_TRUE(enemy.get<eng::Animator>()->getBool("Walking"));

  ASSERT_TRUE(s.runUntil([&] { return walkerOf(zombie).MoveSpeed > 0; }, 2));
  EXPECT_NEAR(enemy.position().x, -2, 0.5f);
  // The speed changes sign first and the picture turns afterwards, so two frames pass before the
  // rotation is checked.
  s.frames(2);
  EXPECT_EQ(enemy.localRotation().y, 180) << "faces right";
  // From -2 to 2 takes about 2.7 s at 1.5 units a second, well within the 4 s allowed.
  ASSERT_TRUE(s.runUntil([&] { return walkerOf(zombie).MoveSpeed < 0; }, 4));
  EXPECT_NEAR(enemy.position().x, 2, 0.5f);
  EXPECT_FLOAT_EQ(walkerOf(zombie).MoveSpeed, -1.5f) << "a turn changes only the sign";
}

// Teleported into changers with its walk off, the enemy shows the one-second rule: the same
// changer again within a second turns nothing, another changer or a later visit does.
TEST(EnemyWalking, EachDirectionChangerTurnsTheEnemyAtMostOncePerSecond) {
  // With IsMoving off only setPosition moves the enemy, so the time between two visits is set by
  // the test alone.
  BubbleScene s({walker({0, kStandingY}, {{"IsMoving", false}}),
                 box("ChangerA", "DirectionChanger", {-3, kStandingY}, {0.4f, 2}, true),
                 box("ChangerB", "DirectionChanger", {3, kStandingY}, {0.4f, 2}, true)});
  eng::Object& enemy = *s.object("Zombie1").find("Enemy");
  IEnemyController& walk = *enemy.get<IEnemyController>();
  // wait is the time spent at x after the move; speedAfter is the speed expected once it has
  // passed.
  struct Visit {
    float x, wait, speedAfter;
  };
  // The speed starts at -1.5. The first visit to A makes it 1.5; the second, 0.2 s later, changes
  // nothing; B makes it -1.5 although A was just visited. The last visit to A comes 1.2 s after
  // the previous one, so it turns the enemy again.
  for (Visit v : {Visit{-3, 0.1f, 1.5f}, Visit{0, 0.1f, 1.5f}, Visit{-3, 0.1f, 1.5f},  // A again: no turn
                  Visit{3, 0.1f, -1.5f},                                              // B: turns
                  Visit{0, 1.0f, -1.5f}, Visit{-3, 0.1f, 1.5f}}) {                    // A a second later
    enemy.setPosition(eng::Vec2{v.x, enemy.position().y});
    s.seconds(v.wait);
    EXPECT_FLOAT_EQ(walk.MoveSpeed, v.speedAfter) << "after a visit at x = " << v.x;
  }
  EXPECT_EQ(enemy.localRotation().y, 0) << "with its walk off it does not turn round";
}

// The Hero is a plain box with the Player tag and layer name, 1.2 to the left, so the enemy walks
// into it and starts its attack without the real Hero's controller.
TEST(EnemyWalking, MeetingTheHeroPlaysTheAttackDuringWhichItNeitherWalksNorTurns) {
  json hero = box("Player", "Player", {-1.2f, kStandingY}, {0.5f, 1});
  hero["components"].push_back({{"type", "Body"}, {"freezeRotation", true}});
  BubbleScene s({walker({0, kStandingY}), hero});
  eng::Object& enemy = *s.object("Zombie1").find("Enemy");
  auto& animator = *enemy.get<eng::Animator>();
  ASSERT_TRUE(s.runUntil([&] { return animator.currentClipName() == "Attacking"; }, 1));
  // Takes the Hero away once the attack runs, so that it is not met again and the attack can end.
  s.object("Player").setActive(false);
  IEnemyController& walk = *enemy.get<IEnemyController>();
  // A speed to the right would normally turn the enemy within two frames; three frames without a
  // turn show that the attack holds it back.
  walk.MoveSpeed = 1.5f;
  s.frames(3);
  EXPECT_EQ(enemy.localRotation().y, 0) << "still facing left while the attack plays";
  EXPECT_FALSE(animator.getBool("Walking"));
  ASSERT_TRUE(s.runUntil([&] { return animator.currentClipName() != "Attacking"; }, 1));
  s.frames(1);
  EXPECT_EQ(enemy.localRotation().y, 180) << "turns once the attack is over";
}

struct SplitterCase {
  bool enabled;
  float speedAfter;
};

class EnemySplitter : public ::testing::TestWithParam<SplitterCase> {};

// In 1.5 s the enemy could walk 2.25 units, more than the way to the splitter at -1.5, so both
// cases have time to meet it. Only the sign of the speed tells whether it turned.
TEST_P(EnemySplitter, ALevelSplitterTurnsTheEnemyOnlyWhileEnabled) {
  BubbleScene s({walker({0, kStandingY}, {{"LevelSplitterEnabled", GetParam().enabled}}),
                 box("LevelSpliterLeft", "LevelSplitter", {-1.5f, kStandingY}, {0.5f, 3})});
  s.seconds(1.5f);
  EXPECT_FLOAT_EQ(walkerOf(s.object("Zombie1")).MoveSpeed, GetParam().speedAfter);
}

INSTANTIATE_TEST_SUITE_P(Enabled, EnemySplitter,
                         ::testing::Values(SplitterCase{true, 1.5f}, SplitterCase{false, -1.5f}),
                         [](const auto& c) { return c.param.enabled ? "Enabled" : "Disabled"; });

// Zero is neither left nor right, so this pins down the edge between the two: the rotation stays 0
// and the walking animation stays off.
TEST(EnemyWalking, AnEnemyWithNoSpeedFacesLeftAndStands) {
  BubbleScene s({walker({0, kStandingY}, {{"MoveSpeed", 0}})});
  eng::Object& enemy = *s.object("Zombie1").find("Enemy");
  s.seconds(0.5f);
  EXPECT_NEAR(enemy.position().x, 0, 0.01f);
  EXPECT_EQ(enemy.localRotation().y, 0);
  EXPECT_FALSE(enemy.get<eng::Animator>()->getBool("Walking"));
}

// The bubble flies right at 6 while the enemy walks left at 1.5. They close the gap of 3 in about
// 0.4 s, inside the limit of 1 s.
TEST(EnemyTrapping, ASmallBubbleTrapsTheEnemyInARisingBubbleWhereItStood) {
  BubbleScene s({walker({3, kStandingY})});
  eng::Object& zombie = s.object("Zombie1");
  eng::Object& small = s.spawn("Prefabs/Objects/SmallBubble", {0, kGroundTop + 0.5f, 0});
  small.get<eng::Body>()->setVelocity({6, 0});
  ASSERT_TRUE(s.runUntil([&] { return !active(zombie, "Enemy"); }, 1));
  EXPECT_TRUE(active(zombie, "Bubble"));
  eng::Object& body = *zombie.find("Bubble/Body");
  EXPECT_NEAR(body.position().x, zombie.find("Enemy")->position().x, 0.05f) << "shown where the enemy stood";
  EXPECT_EQ(body.get<eng::Sprite>()->pictureName(), "Bubbled_001");
  // A negative gravity scale turns gravity upwards, which makes the bubble rise.
  EXPECT_FLOAT_EQ(body.get<eng::Body>()->gravityScale, -0.05f);
  // The small bubble is checked a frame later because its removal need not be complete at the
  // moment of trapping.
  s.frames(1);
  EXPECT_TRUE(s.roots("SmallBubble(Clone)").empty()) << "the enemy removes the small bubble";

  float y0 = body.position().y;
  s.seconds(1);
  EXPECT_GT(body.position().y, y0 + 0.1f) << "the trapped enemy floats up";
  // The hidden enemy has to follow the bubble, since it is shown again at its own position on
  // release.
  EXPECT_NEAR(zombie.find("Enemy")->position().y, body.position().y, 0.001f) << "the hidden enemy goes with it";
  EXPECT_TRUE(s.roots("BigBubble(Clone)").empty()) << "a caught small bubble grows nothing";
}

// Pairs the layer of the deadly box with the drawing order the dead picture must get there.
struct DeadlyCase {
  const char* layer;
  int deadSortingOrder;
};

class EnemyDeadly : public ::testing::TestWithParam<DeadlyCase> {};

// The box is 2 units to the left, about 1.3 s of walking, so the enemy reaches it by itself within
// the 3 s allowed.
TEST_P(EnemyDeadly, AnEnemyWalkingIntoItDiesAndLowersTheEnemyCount) {
  const char* layer = GetParam().layer;
  BubbleScene s({walker({0, kStandingY}), box("Deadly", layer, {-2, kGroundTop + 0.5f}, {1, 1})});
  eng::World& w = s.world();
  // Checked first, so a changed collision table fails with its own message and not as an enemy
  // that never dies.
  ASSERT_TRUE(w.layers().collide(w.layers().index("Enemy"), w.layers().index(layer)))
      << "assets/layers.json: the layer Enemy must collide with " << layer;
  // Set before the enemy can die, because the level number picks the counter that its death
  // lowers.
  Variables::Levels::CurrentLevel = 3;
  int before = Variables::Levels::LevelEnemies[3];
  eng::Ref<eng::Object> zombie = &s.object("Zombie1");
  ASSERT_TRUE(s.runUntil([&] { return active(*zombie, "Dead"); }, 3));
  EXPECT_FALSE(active(*zombie, "Enemy"));
  EXPECT_EQ(zombie->find("Dead")->get<eng::Sprite>()->sortingOrder, GetParam().deadSortingOrder);
  EXPECT_EQ(Variables::Levels::LevelEnemies[3], before - 1);
  s.seconds(0.25f);
  EXPECT_FALSE(zombie) << "removed 0.2 s after dying";
  // Checked again after the removal: dying has already lowered the count, and removing the enemy
  // must not lower it a second time.
  EXPECT_EQ(Variables::Levels::LevelEnemies[3], before - 1) << "lowered exactly once";
  EXPECT_GE(s.roots("BronzeCoin(Clone)").size() + s.roots("SilverCoin(Clone)").size(), 3u)
      << "a rewarding enemy throws its drops however it died";
}

INSTANTIATE_TEST_SUITE_P(Layers, EnemyDeadly,
                         ::testing::Values(DeadlyCase{"Water", 7}, DeadlyCase{"Trap", 20}),
                         [](const auto& c) { return std::string(c.param.layer); });

}  // namespace
