// Level 5's cut scene, played on the real level: the Hero walks in and loses the controls
// at his start position while a barbarian walks onto the bridge; the bridge falls apart
// under him, each plank turned and falling at its own pace; about 2 seconds later the
// controls come back and the archer starts shooting. When the Hero leaves the finished
// level the floors over the water swap.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "objects/archer1_controller.h"
#include "objects/player_controller.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/world.h"
#include "scenes/level5_scene_controller.h"
#include "shared/variables.h"
#include "support/game_world.h"

namespace {

// Each test gets its own GameWorld with Level5 loaded and moves time forward through g.driver.
// SetUp gathers the bodies of the bridge's children once, in child order, and the tests later
// compare them index by index with Level5SceneController::kBridgeFall. One test times the cut
// scene from the hero's arrival to the return of the controls, and one checks the fall itself. The
// parameterized one first lets the cut scene run out and then sets the enemy count and the
// completion flag by hand.
constexpr float kSceneEndDelay = 2;
constexpr float kFrame = 1.0f / 60;

class Level5Script : public testing::Test {
 protected:
  void SetUp() override {
    g.load("Level5");
    g.driver.step();
    for (eng::Object* plank : planks()) bodies.push_back(plank->get<eng::Body>());
  }
  // Children without a body are left out, so the result has one entry for each falling piece and
  // its size can be compared with kBridgeFall.
  std::vector<eng::Object*> planks() {
    std::vector<eng::Object*> out;
    for (auto& child : g.world.find("Bridge")->children())
      if (child->get<eng::Body>()) out.push_back(child.get());
    return out;
  }
  // The first body stands for the whole bridge: a kinematic body is not moved by gravity, so
  // losing that flag marks the release. The vector must not be empty; a first body that is gone
  // gives false.
  bool bridgeFallen() const { return bodies.front() && !bodies.front()->isKinematic(); }
  Archer1Controller& archer() { return *g.world.find("Archer1")->find("Enemy")->get<Archer1Controller>(); }
  bool heroAtStart() {
    eng::Object* hero = g.world.find("Player");
    return hero->position().x >= hero->get<PlayerController>()->StartPosition.x;
  }
  // Walks the roots by name so that a floor that is switched off is still found and reported as
  // false. A missing name adds a failure as well, otherwise an EXPECT_FALSE on it would pass
  // unnoticed.
  bool floorShown(const char* name) {
    for (const auto& root : g.world.roots())
      if (root->name() == name) return root->activeSelf();
    ADD_FAILURE() << "no " << name;
    return false;
  }

  testing_support::GameWorld g;
  std::vector<eng::Ref<eng::Body>> bodies;
};

TEST_F(Level5Script, TheControlsStayOffFromTheStartUntilAboutTwoSecondsAfterTheBridgeFallsAndThenTheArcherShoots) {
  ASSERT_EQ(bodies.size(), std::size(Level5SceneController::kBridgeFall));
  ASSERT_TRUE(g.driver.runUntil([&] { return heroAtStart(); }, 10));
  // Time is counted from the hero's arrival at his start position, not from the load; -1 means the
  // fall has not been seen yet.
  float fellAt = -1, now = 0;
  while (!Variables::Player::ControlsEnabled) {
    // Bounds the loop at 20 s, about 1200 frames, so a cut scene that never ends fails instead of
    // hanging the run.
    ASSERT_LT(now, 20) << "the controls never came back";
    EXPECT_FALSE(archer().EnableShooting) << "the archer shoots during the cut scene, at " << now << " s";
    if (fellAt < 0 && bridgeFallen()) fellAt = now;
    g.driver.step();
    now += kFrame;
  }
  ASSERT_GE(fellAt, 0) << "the controls came back before the bridge fell";
  // Three frames of tolerance are 0.05 s, so the gap must lie between 1.95 and 2.05 s.
  EXPECT_NEAR(now - fellAt, kSceneEndDelay, 3 * kFrame);
  EXPECT_TRUE(Variables::Player::ActionsEnabled);
  EXPECT_TRUE(Variables::Camera::IsCameraOnPlayer);
  EXPECT_TRUE(archer().EnableShooting);
  EXPECT_TRUE(floorShown("Floor1") && floorShown("Floor2")) << "the stepping stones lead over the water";
  EXPECT_FALSE(floorShown("Floor3"));
}

TEST_F(Level5Script, TheBarbarianWalksOntoTheBridgeAndItsBodiesFallEachWithItsTurnAndGravity) {
  for (auto& body : bodies) ASSERT_TRUE(body && body->isKinematic()) << "the bridge holds until the scene";
  for (const char* floor : {"Floor1", "Floor2", "Floor3"}) EXPECT_FALSE(floorShown(floor)) << floor << " waits for the script";
  eng::Object* barbarian = g.world.find("Barbarian1")->find("Enemy");
  ASSERT_TRUE(g.driver.runUntil([&] { return bridgeFallen(); }, 15));
  // The allowance is 1.5 / 60 = 0.025, which puts the limit at x 0.625.
  EXPECT_LE(barbarian->position().x, 0.6f + 1.5f * kFrame) << "it gives way where he stands on it";
  int platform = g.world.layers().index("Platform");
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE("body " + std::to_string(i + 1));
    ASSERT_TRUE(bodies[i]);
    const auto& fall = Level5SceneController::kBridgeFall[i];
    EXPECT_FALSE(bodies[i]->isKinematic());
    EXPECT_FLOAT_EQ(bodies[i]->gravityScale, fall.gravityScale);
    // The angle is read on the frame where runUntil first sees the bridge loose, before later
    // frames could turn the plank further.
    EXPECT_FLOAT_EQ(bodies[i]->object().localRotation().z, fall.rotationDegrees);
    EXPECT_EQ(bodies[i]->object().layer(), platform);
  }
  int before = Variables::Levels::LevelEnemies[5];
  // The parent is looked up first because barbarian is a plain pointer: once the parent can no
  // longer be found, the short circuit keeps the pointer from being read.
  ASSERT_TRUE(g.driver.runUntil([&] { return !g.world.find("Barbarian1") || !barbarian->activeInHierarchy(); }, 5))
      << "the barbarian falls into the water with it";
  EXPECT_EQ(Variables::Levels::LevelEnemies[5], before - 1);
}

struct FloorCase {
  const char* name;
  int enemiesLeft;
  bool levelComplete;
  bool swapped;
};

void PrintTo(const FloorCase& c, std::ostream* os) { *os << c.name; }

class Level5Floors : public Level5Script, public testing::WithParamInterface<FloorCase> {};

TEST_P(Level5Floors, SwapOnlyWhenNoEnemyIsLeftAndTheLevelIsComplete) {
  ASSERT_TRUE(g.driver.runUntil([&] { return heroAtStart(); }, 10));
  g.driver.step();
  ASSERT_TRUE(g.driver.runUntil([&] { return Variables::Player::ControlsEnabled; }, 20)) << "the cut scene never ended";
  // Both globals are written only after the cut scene is over, which spares the test a real fight
  // and a walk out; the two frames after them let the level react.
  Variables::Levels::LevelEnemies[5] = GetParam().enemiesLeft;
  Variables::Levels::IsLevelComplete = GetParam().levelComplete;
  g.driver.stepFrames(2);
  EXPECT_EQ(floorShown("Floor3"), GetParam().swapped);
  EXPECT_EQ(floorShown("Floor1"), !GetParam().swapped);
  EXPECT_EQ(floorShown("Floor2"), !GetParam().swapped);
}

// The four cases cover each pairing of enemies left or none with level complete or not; only 0
// enemies together with a complete level swaps the floors.
INSTANTIATE_TEST_SUITE_P(Level5, Level5Floors,
                         testing::Values(FloorCase{"EnemiesLeftLevelIncomplete", 2, false, false},
                                         FloorCase{"NoneLeftLevelIncomplete", 0, false, false},
                                         FloorCase{"EnemiesLeftLevelComplete", 1, true, false},
                                         FloorCase{"NoneLeftLevelComplete", 0, true, true}),
                         [](const testing::TestParamInfo<FloorCase>& c) { return std::string(c.param.name); });

}  // namespace
