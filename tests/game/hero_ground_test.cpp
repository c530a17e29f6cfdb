// The Hero on the ground of a real level (Level3, whose steps lead up to its platform):
// he counts as standing while he pushes against a step's side or the level's wall, so a
// jump there is never lost; he still only jumps from the ground; a jump pressed up to
// 0.1 s before he lands happens as he lands, one pressed earlier is dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level_test_support.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "shared/variables.h"

namespace {

using level_test::LevelWorld;
using P = Variables::Player;

class HeroGroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g.world.loadScene("Level3");
    g.driver.step();
    ASSERT_TRUE(g.driver.runUntil([] { return P::ControlsEnabled; }, 10)) << "the walk-in ends";
    g.driver.stepSeconds(0.2f);
  }
  eng::Object& hero() { return *g.world.find("Player"); }
  eng::Body& body() { return *hero().get<eng::Body>(); }
  float x() { return hero().position().x; }

  // Walks with the key held until he stops moving (against something); the frames in
  // which he did not count as standing from then on, over `seconds` more of pushing.
  int framesOffTheGroundWhilePushing(eng::Key key, float seconds) {
    g.driver.keyDown(key);
    // Physics steps at 50 a second under 60 frames, so a frame may not move him: he has
    // stopped when ten frames leave him where he was.
    for (int tries = 0; tries < 60; ++tries) {
      float before = x();
      g.driver.stepFrames(10);
      if (std::abs(x() - before) < 1e-4f) break;
    }
    int off = 0;
    int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
      g.driver.step();
      off += !P::IsGrounded;
    }
    return off;
  }

  // Jumps now and steps until he stands again; the frames it took.
  int jumpAndLand() {
    g.driver.press(eng::Key::Space);
    g.driver.step();
    EXPECT_GT(body().velocity().y, 5.0f) << "the jump leaves the ground";
    int frames = 1;
    while (!P::IsGrounded && frames < 300) {
      g.driver.step();
      ++frames;
    }
    return frames;
  }

  LevelWorld g;
};

TEST_F(HeroGroundTest, PushingAgainstAStepOrTheWallHeStandsAndCanJump) {
  EXPECT_EQ(framesOffTheGroundWhilePushing(eng::Key::D, 1.5f), 0) << "against the first step, at x " << x();
  float atStep = x();
  g.driver.press(eng::Key::Space);
  g.driver.step();
  EXPECT_GT(body().velocity().y, 5.0f) << "a jump from against the step";
  g.driver.stepSeconds(1.2f);
  EXPECT_GT(x(), atStep + 0.3f) << "up on the step";
  EXPECT_EQ(framesOffTheGroundWhilePushing(eng::Key::D, 1.5f), 0) << "on the step, against the second, at x " << x();
  g.driver.keyUp(eng::Key::D);
  EXPECT_EQ(framesOffTheGroundWhilePushing(eng::Key::A, 1.0f), 0) << "back down and against the left wall, at x " << x();
  g.driver.press(eng::Key::Space);
  g.driver.step();
  EXPECT_GT(body().velocity().y, 5.0f) << "a jump from against the wall";
  g.driver.keyUp(eng::Key::A);
}

TEST_F(HeroGroundTest, AJumpPressedJustBeforeLandingHappensOnLandingAndAnEarlierOneIsDropped) {
  g.driver.stepSeconds(0.5f);
  int flight = jumpAndLand();
  ASSERT_GT(flight, 20);
  g.driver.stepSeconds(0.5f);

  // Pressed 5 frames (0.083 s) before he lands: he lands and goes up again at once.
  g.driver.press(eng::Key::Space);
  g.driver.stepFrames(flight - 5);
  ASSERT_FALSE(P::IsGrounded) << "still in the air";
  EXPECT_LT(body().velocity().y, 0) << "on the way down";
  g.driver.press(eng::Key::Space);
  bool again = g.driver.runUntil([&] { return body().velocity().y > 5.0f; }, 0.2f);
  EXPECT_TRUE(again) << "the buffered jump happens on landing";
  g.driver.runUntil([] { return P::IsGrounded; }, 3);
  g.driver.stepSeconds(0.5f);

  // Pressed 15 frames (0.25 s) before he lands: dropped, he stays down.
  g.driver.press(eng::Key::Space);
  g.driver.stepFrames(flight - 15);
  ASSERT_FALSE(P::IsGrounded);
  g.driver.press(eng::Key::Space);
  g.driver.stepFrames(10);
  EXPECT_FALSE(P::IsGrounded) << "the press in the air jumps nobody";
  ASSERT_TRUE(g.driver.runUntil([] { return P::IsGrounded; }, 1));
  g.driver.stepFrames(15);
  EXPECT_TRUE(P::IsGrounded) << "a press 0.25 s before landing is dropped";
  EXPECT_LE(body().velocity().y, 0.5f);
}

}  // namespace
