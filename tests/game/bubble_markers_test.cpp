// The level's bubble markers: magnets pull bubbles straight towards them, limits stop
// their rise; the "Enemy..." markers act on enemy bubbles only.
#include <gtest/gtest.h>

#include "game/bubble_test_scene.h"

namespace {

using namespace bubble_test;

// Puts named marker objects into the small test scene and watches how an empty bubble and an
// enemy's bubble react to them. Each parameterised case crosses a marker name with a kind of
// bubble: the magnet tests compare how far the body moved in x over one second, and the limit
// tests wait for the bubble's top to pass the marker and then look at its gravity. Markers go in
// through the scene's constructor, so they are there before a bubble appears.
json marker(const char* name, eng::Vec2 at) { return {{"name", name}, {"position", {at.x, at.y}}}; }

// An empty bubble, or a trapped Zombie1's bubble, with its body at about (0, y).
eng::Object& bubbleBodyIn(BubbleScene& s, bool enemy, float y) {
  if (!enemy) return *s.spawn("Prefabs/Objects/BigBubble", {0, y, 0}).find("Body");
  // The zombie runs one frame as a walker before it is trapped. From then on the part to watch is
  // the body under its Bubble child, not the root.
  eng::Object& zombie = s.spawn("Prefabs/Characters/Zombie1", {0, y, 0});
  s.frames(1);
  parentOf(zombie).SetBubbleActive();
  return *zombie.find("Bubble/Body");
}

struct MagnetCase {
  const char* marker;
  bool enemyBubble;
  bool pulled;
};

class BubbleMagnets : public ::testing::TestWithParam<MagnetCase> {};

TEST_P(BubbleMagnets, AMagnetPullsTheBubblesItIsFor) {
  // The magnet stands 10 to the right and about 1.8 above the starting height of -1.77, so nearly
  // all of the pull shows in x.
  BubbleScene s({marker(GetParam().marker, {10, 0})});
  eng::Object& body = bubbleBodyIn(s, GetParam().enemyBubble, kStandingY);
  // One frame passes before x0 is read, so the first frame's movement is not part of the measured
  // second.
  s.frames(1);
  float x0 = body.position().x;
  s.seconds(1);
  EXPECT_NEAR(body.position().x - x0, GetParam().pulled ? 1.1f : 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Markers, BubbleMagnets,
                         ::testing::Values(MagnetCase{"BubbleMagnet", false, true},
                                           MagnetCase{"BubbleMagnet", true, true},
                                           MagnetCase{"EnemyBubbleMagnet", false, false},
                                           MagnetCase{"EnemyBubbleMagnet", true, true}),
                         [](const auto& c) {
                           // Each marker name occurs in two cases, and gtest needs distinct names
                           // within a suite, hence the suffix.
                           return std::string(c.param.marker) + (c.param.enemyBubble ? "Enemy" : "Empty");
                         });

TEST(BubbleMagnets, AnEnemyBubbleInALevelWithBothMagnetsStepsTowardsEach) {
  // Both markers share one spot, so the two pulls point the same way and add up: 1.1 and 1.1 make
  // the 2.2 expected below.
  BubbleScene s({marker("BubbleMagnet", {10, kStandingY}), marker("EnemyBubbleMagnet", {10, kStandingY})});
  eng::Object& body = bubbleBodyIn(s, true, kStandingY);
  s.frames(1);
  float x0 = body.position().x;
  s.seconds(1);
  EXPECT_NEAR(body.position().x - x0, 2.2f, 0.1f);
}

struct LimitCase {
  const char* marker;
  bool enemyBubble;
  bool stops;
};

class BubbleLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(BubbleLimits, ALimitStopsTheRiseButKeepsTheVelocity) {
  constexpr float kLimit = 0;
  BubbleScene s({marker(GetParam().marker, {0, kLimit})});
  eng::Object& body = bubbleBodyIn(s, GetParam().enemyBubble, kStandingY);
  eng::Body& rb = *body.get<eng::Body>();
  eng::Sprite& sprite = *body.get<eng::Sprite>();
  bool passed = s.runUntil([&] { return sprite.bounds().top() > kLimit; }, 15);
  // Keeps a bubble that did not reach the line within 15 s from being mistaken for one that was
  // not stopped.
  ASSERT_TRUE(passed);
  // Read in the frame in which the top is first seen above the line; the next frame gives the
  // bubble its chance to react.
  eng::Vec2 velocity = rb.velocity();
  s.frames(1);
  // A stopped bubble loses its lift, not its speed: the gravity scale goes from -0.05 to 0 and the
  // velocity is left as it was.
  EXPECT_EQ(rb.gravityScale, GetParam().stops ? 0.0f : -0.05f);
  if (GetParam().stops) {
    EXPECT_NEAR(rb.velocity().y, velocity.y, 0.02f) << "stopping keeps the velocity it had";
  }
}

INSTANTIATE_TEST_SUITE_P(Markers, BubbleLimits,
                         ::testing::Values(LimitCase{"BubbleLimit", false, true}, LimitCase{"BubbleLimit", true, true},
                                           LimitCase{"EnemyBubbleLimit", false, false},
                                           LimitCase{"EnemyBubbleLimit", true, true}),
                         [](const auto& c) {
                           return std::string(c.param.marker) + (c.param.enemyBubble ? "Enemy" : "Empty");
                         });

}  // namespace
