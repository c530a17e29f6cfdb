// The rising skeletons: hidden until the Hero comes near (or, for the third kind, reaches
// a fixed stretch of the level), they come up out of the ground, look both ways and walk.
#include <gtest/gtest.h>

#include <string>

#include "game/shooter_test_scene.h"
#include "objects/player_controller.h"
#include "objects/skeleton1_controller.h"
#include "shared/variables.h"
#include "platform/render/sprite.h"

namespace {

using namespace bubble_test;
using namespace shooter_test;

// The kind names both the prefab and its component: "Skeleton1" places
// Prefabs/Characters/Skeleton1 and sets fields on the Skeleton1Controller of its Controller child.
// The caller's fields are copied first, so one shared constant can serve several cases.
json skeleton(const std::string& kind, float x, const json& controllerFields = json::object()) {
  json o = instance("Prefabs/Characters/" + kind, {x, kStandingY});
  json fields = controllerFields;
  fields["type"] = kind + "Controller";
  o["set"] = {{"Controller", {{"components", {fields}}}}};
  return o;
}

// Game time until `done` first holds, or -1.
float secondsUntil(BubbleScene& s, const std::function<bool()>& done, float maxSeconds) {
  // The condition is tested before each frame, so one that already holds gives 0 and steps
  // nothing. Each call counts from its own start, which is why the timelines below add up
  // successive results.
  float t = 0;
  for (; t <= maxSeconds; t += kFrame) {
    if (done()) return t;
    s.frames(1);
  }
  return -1;
}

// One placing of a skeleton and the Hero. The name becomes part of the test's name, where a dot is
// not allowed, so 2.6 is written 2_6.
struct RiseCase {
  std::string name;
  std::string kind;
  float skeletonX, heroX;
  json fields;
  bool rises;
};

// gtest prints a failing case through this; without it the parameter would show as raw bytes.
std::ostream& operator<<(std::ostream& o, const RiseCase& c) { return o << c.name; }

class SkeletonRising : public testing::TestWithParam<RiseCase> {};

// The rising picture shows within the first steps when the skeleton is woken, and the
// walking enemy follows; an unwoken skeleton shows nothing at all.
TEST_P(SkeletonRising, RisesOnlyWhenWoken) {
  const RiseCase& c = GetParam();
  BubbleScene s({heroMarker(c.heroX), skeleton(c.kind, c.skeletonX, c.fields)});
  eng::Object& root = s.object(c.kind);
  // Long enough for a woken skeleton to show, yet well short of the end of its rising, so the
  // walker must still be off.
  s.seconds(0.1f);
  EXPECT_EQ(active(root, "Showing"), c.rises);
  EXPECT_FALSE(active(root, "Enemy")) << "the walker waits for the rising";
  // Outlasts the slowest rising, the second kind's: 1.5 s up, 0.4 s hidden and 1.5 s up again make
  // 3.4 s.
  s.seconds(4);
  EXPECT_EQ(active(root, "Enemy"), c.rises);
  if (!c.rises) {
    EXPECT_FALSE(active(root, "Showing"));
  }
}

// Turns off the waiting, so the Hero's place no longer matters.
const json kSummoned = {{"ShowWhenPlayerisClose", false}};

// The cases stand on both sides of each limit. The first kind wakes at 2.5 but not at 2.6, and
// equally with the Hero on its left. The third goes by the Hero's own x, from 18.5 to just under
// 19: at 19 he is nearer to the skeleton at 22 than at 18.5, yet it stays hidden.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonRising,
    testing::Values(RiseCase{"Skeleton1HeroAt2_6", "Skeleton1", 0, 2.6f, json::object(), false},
                    RiseCase{"Skeleton1HeroAt2_5", "Skeleton1", 0, 2.5f, json::object(), true},
                    RiseCase{"Skeleton1HeroLeftAt2_5", "Skeleton1", 0, -2.5f, json::object(), true},
                    RiseCase{"Skeleton1SummonedHeroFar", "Skeleton1", 0, 40, kSummoned, true},
                    RiseCase{"Skeleton2HeroAt3_6", "Skeleton2", 0, 3.6f, json::object(), false},
                    RiseCase{"Skeleton2HeroAt3_5", "Skeleton2", 0, 3.5f, json::object(), true},
                    RiseCase{"Skeleton3HeroAtX18_4", "Skeleton3", 22, 18.4f, json::object(), false},
                    RiseCase{"Skeleton3HeroAtX18_5", "Skeleton3", 22, 18.5f, json::object(), true},
                    RiseCase{"Skeleton3HeroAtX18_99", "Skeleton3", 22, 18.99f, json::object(), true},
                    RiseCase{"Skeleton3HeroAtX19", "Skeleton3", 22, 19, json::object(), false},
                    RiseCase{"Skeleton3NearButNotAtTheSpot", "Skeleton3", 0, 0.5f, json::object(), false},
                    RiseCase{"Skeleton3NotWaitingHeroFar", "Skeleton3", 22, -5, kSummoned, true}),
    [](const testing::TestParamInfo<RiseCase>& i) { return i.param.name; });

// The first skeleton's rising, once woken: it looks the other way after about 0.5 s, back
// after about 1 s, and walks after about 1.5 s.
TEST(SkeletonRisingTimeline, TheFirstKindLooksBothWaysAndWalksAfterAboutOneAndAHalfSeconds) {
  BubbleScene s({heroMarker(2.5f), skeleton("Skeleton1", 0)});
  eng::Object& root = s.object("Skeleton1");
  eng::Sprite& picture = *root.find("Showing")->get<eng::Sprite>();
  float shown = secondsUntil(s, [&] { return active(root, "Showing"); }, 1);
  ASSERT_GE(shown, 0);
  // Each wait starts where the one before ended, so three waits of about 0.5 s add up to the 1.5 s
  // checked below.
  float flipped = secondsUntil(s, [&] { return picture.flipX; }, 2);
  float back = secondsUntil(s, [&] { return !picture.flipX; }, 2);
  float walks = secondsUntil(s, [&] { return active(root, "Enemy"); }, 2);
  EXPECT_NEAR(flipped, 0.5f, 0.05f);
  EXPECT_NEAR(flipped + back, 1.0f, 0.05f);
  EXPECT_NEAR(flipped + back + walks, 1.5f, 0.05f);
  EXPECT_FALSE(active(root, "Showing"));
  EXPECT_LT(distance(root.find("Enemy")->position().xy(), root.find("Showing")->position().xy()), 0.05f)
      << "walks where it rose";
}

// As the wizard summons one: created during play and told at once not to wait.
TEST(SkeletonRisingTimeline, ASummonedSkeletonRisesOnItsFirstStepWhereverTheHeroIs) {
  BubbleScene s({heroMarker(-30)});
  eng::Ref<eng::Object> root = &s.spawn("Prefabs/Characters/Skeleton1", {5, kStandingY, 0});
  // Set between the spawn and the first frame, so the controller never takes a step with its
  // waiting on.
  root->find("Controller")->get<Skeleton1Controller>()->ShowWhenPlayerisClose = false;
  s.frames(2);
  EXPECT_TRUE(active(*root, "Showing"));
  // The two waits bracket the 1.5 s mark: no walker yet a little after 1.45 s, a walker a little
  // after 1.6 s.
  s.seconds(1.45f);
  EXPECT_FALSE(active(*root, "Enemy"));
  s.seconds(0.15f);
  EXPECT_TRUE(active(*root, "Enemy"));
}

TEST(SkeletonRisingTimeline, TheSecondKindRisesTwiceAndWalksFromTheRightHandSpot) {
  BubbleScene s({heroMarker(2), skeleton("Skeleton2", 0)});
  eng::Object& root = s.object("Skeleton2");
  eng::Object& right = *root.find("ShowingRight");
  // Must be seen first: the next wait is for the picture to be gone, and would end at 0 if it had
  // never shown.
  ASSERT_GE(secondsUntil(s, [&] { return active(root, "Showing"); }, 1), 0);
  float sinks = secondsUntil(s, [&] { return !active(root, "Showing"); }, 3);
  EXPECT_NEAR(sinks, 1.5f, 0.05f);
  // The second spot stays empty at first, so the 0.4 s measured next is a real gap between the two
  // risings.
  EXPECT_FALSE(right.activeSelf());
  float again = secondsUntil(s, [&] { return right.activeSelf(); }, 1);
  EXPECT_NEAR(again, 0.4f, 0.05f);
  EXPECT_FALSE(active(root, "ShowingLeft")) << "the left-hand spot is not part of the rising";
  float walks = secondsUntil(s, [&] { return active(root, "Enemy"); }, 3);
  EXPECT_NEAR(walks, 1.5f, 0.05f);
  EXPECT_FALSE(right.activeSelf());
  EXPECT_NEAR(root.find("Enemy")->position().x, right.position().x, 0.05f) << "walks on from the second spot";
}

// The head is timed from the start of the scene and the walk from the head, so with this HeadDelay
// the skeleton walks about 1.3 s after the start.
TEST(SkeletonRisingTimeline, TheThirdKindShowsItsHeadAfterItsDelayAndWalksPointEightSecondsLater) {
  BubbleScene s({heroMarker(18.5f), skeleton("Skeleton3", 22, {{"HeadDelay", 0.5}})});
  eng::Object& root = s.object("Skeleton3");
  float head = secondsUntil(s, [&] { return active(root, "Showing"); }, 2);
  float walks = secondsUntil(s, [&] { return active(root, "Enemy"); }, 2);
  EXPECT_NEAR(head, 0.5f, 0.05f);
  EXPECT_NEAR(walks, 0.8f, 0.05f);
}

// Coming up out of the ground the skeleton already harms the Hero.
TEST(SkeletonRisingTimeline, ARisingSkeletonIsDeadlyToTouch) {
  // A real Hero, since this test needs a PlayerController to move and a Hero who can die. He
  // starts 2 away, inside the waking distance of 2.5.
  BubbleScene s({realHero(-2), skeleton("Skeleton1", 0)});
  eng::Object& root = s.object("Skeleton1");
  eng::Object& hero = s.object("Hero/Player");
  ASSERT_TRUE(s.runUntil([&] { return active(root, "Showing"); }, 0.5f));
  Variables::Player::ControlsEnabled = true;
  ASSERT_TRUE(s.runUntil([&] {
    // The move is given inside the condition so that it is repeated at every check. A dead Hero is
    // an inactive object, and he is not moved any more.
    if (hero.activeSelf()) hero.get<PlayerController>()->MoveRight();
    return !hero.activeSelf();
  }, 1)) << "killed by the rising skeleton";
  EXPECT_FALSE(active(root, "Enemy")) << "before it walked";
}

}  // namespace
