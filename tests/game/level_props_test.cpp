// The level props on their real templates: water swallowing bridge blocks, the drifting
// block, the box platform's edge strips, the sign's text, the parallax layer.
#include <gtest/gtest.h>

#include "game/bubble_test_scene.h"
#include "objects/parallax_controller.h"
#include "objects/player_controller.h"
#include "objects/water_block_controller.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/time.h"
#include "shared/variables.h"

namespace {

using namespace bubble_test;

// One physics step and the frame around it.
void step(BubbleScene& s) { s.world().frame(eng::Time::kFixedStep); }

// The controller goes in after the parts box() already gave the object, so the water keeps its
// collider and gains the behaviour under test.
json water(eng::Vec2 at, eng::Vec2 size) {
  json w = box("Water", "Water", at, size);
  w["components"].push_back({{"type", "WaterController"}});
  return w;
}

// Both boxes in the water test come from here with the same size, mass and layer, so their tag is
// what tells the swallowed one from the other. The Body makes the box fall; its height of 0.3 puts
// its centre 0.15 above whatever it rests on.
json fallingBox(const char* name, const char* tag, eng::Vec2 at) {
  json b = box(name, "Platform", at, {0.8f, 0.3f});
  b["tag"] = tag;
  b["components"].push_back({{"type", "Body"}, {"mass", 1}});
  return b;
}

// The water is centred on y 0 and 1 high, so its surface is at 0.5. A crate at rest there has its
// centre at 0.5 + 0.15 = 0.65.
TEST(Water, ABridgeBlockIsSwallowedAndAnythingElseStays) {
  BubbleScene s({water({0, 0}, {6, 1}), fallingBox("Plank", "BridgeBlock", {-1, 1.5f}),
                 fallingBox("Crate", "Untagged", {1.5f, 1.5f})});
  // Held as Refs because the test outlives the plank: a Ref turns false once its object is
  // destroyed, where a plain reference would dangle.
  eng::Ref<eng::Object> plank = &s.object("Plank");
  eng::Ref<eng::Object> crate = &s.object("Crate");
  ASSERT_TRUE(s.runUntil([&] { return !plank; }, 2)) << "the plank falls into the water and is gone";
  // The extra second gives the crate time to settle, and would also reveal a crate that is
  // swallowed later than the plank.
  s.seconds(1);
  ASSERT_TRUE(crate);
  EXPECT_NEAR(crate->position().y, 0.5f + 0.15f, 0.05f) << "the crate lies on the water";
}

// A drifting block at x 0 with the defaults: 0.01 units left a step, back to 2.76 at -3.6.
class WaterBlock : public ::testing::TestWithParam<bool> {};

TEST_P(WaterBlock, DriftsAboutThreeHundredSixtyStepsThenStartsOver) {
  // The bare object carries nothing but the controller, so it drifts on the controller's defaults;
  // the template has to give the same numbers.
  json block = GetParam() ? instance("Prefabs/Objects/WaterBlock", {0, 0})
                          : json{{"name", "WaterBlock"}, {"components", {{{"type", "WaterBlockController"}}}}};
  BubbleScene s({block});
  eng::Object& o = *s.world().find("WaterBlock");
  s.frames(1);
  float startX = o.position().x;
  ASSERT_LT(startX, 0.1f);
  int steps = 0;
  float before = startX;
  // A drift step lowers x, so a rise of more than 1 within a step can be nothing but the jump from
  // about -3.6 to 2.76. The limit of 1000 ends the loop if the block never jumps.
  while (o.position().x <= before + 1 && steps < 1000) {
    // Taken ahead of the step, so when the loop ends it still holds the last position before the
    // jump.
    before = o.position().x;
    step(s);
    ++steps;
  }
  EXPECT_NEAR(float(steps), 360 + startX * -100, 3) << "steps until it jumped back";
  EXPECT_LE(before, -3.58f) << "it had drifted to the end";
  // An exact value: the step that jumps must not add its 0.01 of drift as well.
  EXPECT_FLOAT_EQ(o.position().x, 2.76f) << "and reappears at the start in that step";
  EXPECT_EQ(o.position().y, 0) << "height unchanged";
}

INSTANTIATE_TEST_SUITE_P(Props, WaterBlock, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "RaftTemplate" : "BareObject"; });

// The first second lets the coin drop onto the raft, and the drift is measured over the next one.
// At 0.01 a step, 0.5 units are 50 steps. After two seconds the raft is near x -1, well short of
// the -3.6 where it would jump away from under the coin.
TEST(WaterBlockRider, ACoinLyingOnTheRaftDriftsWithIt) {
  BubbleScene s({instance("Prefabs/Objects/WaterBlock", {0, 0}), instance("Prefabs/Objects/GoldCoin", {0.3f, 0.6f})});
  eng::Object& coin = *s.world().find("GoldCoin");
  s.seconds(1);
  float x = coin.position().x;
  s.seconds(1);
  EXPECT_NEAR(coin.position().x - x, -0.5f, 0.05f) << "carried left at the raft's 0.5 units a second";
  EXPECT_GT(coin.position().y, 0.2f) << "still on the raft";
}

// The collider is 3 wide and shifted by 0.2 on a crate at x 2, so its ends are at 0.7 and 3.7, and
// the strips belong at 0.71 and 3.69. The sideways shift goes into a strip's position and the
// upward one into its collider's offset, which is why the strips stay at y 1 with offset 0, 0.1.
TEST(BoxPlatform, ItsEdgeStripsStandJustInsideTheCratesEnds) {
  BubbleScene s;
  eng::Object& crate = s.spawn("Prefabs/Objects/BoxPlatform", {2, 1, 0});
  auto& main = *crate.find("Platform1")->get<eng::BoxCollider>();
  // Size and offset are changed before any frame runs, so the strips have to follow the collider
  // as it is now and not as the template has it.
  main.size = {3, 0.8f};
  main.offset = {0.2f, 0.1f};
  s.frames(2);
  struct Edge {
    const char* name;
    float x;
  };
  for (Edge e : {Edge{"Platform2", 2 - 1.5f + 0.2f + 0.01f}, Edge{"Platform3", 2 + 1.5f + 0.2f - 0.01f}}) {
    eng::Object& strip = *crate.find(e.name);
    EXPECT_FLOAT_EQ(strip.position().x, e.x) << e.name;
    EXPECT_FLOAT_EQ(strip.position().y, 1) << e.name;
    auto& box = *strip.get<eng::BoxCollider>();
    EXPECT_FLOAT_EQ(box.size.x, 0.01f) << e.name;
    EXPECT_FLOAT_EQ(box.size.y, 0.8f) << e.name;
    EXPECT_FLOAT_EQ(box.offset.x, 0) << e.name;
    EXPECT_FLOAT_EQ(box.offset.y, 0.1f) << e.name;
  }
}

// Three crates one unit apart make a single walkway centred on x 1, where the zombie is dropped
// from above. The limits of -0.6 and 2.6 lie equally far from that centre.
TEST(BoxPlatform, AnEnemyWalkingOnTheCrateTurnsAtItsEnd) {
  BubbleScene s({instance("Prefabs/Objects/BoxPlatform", {0, kGroundTop + 0.5f}),
                 instance("Prefabs/Objects/BoxPlatform", {1, kGroundTop + 0.5f}),
                 instance("Prefabs/Objects/BoxPlatform", {2, kGroundTop + 0.5f})});
  eng::Object& zombie = s.spawn("Prefabs/Characters/Zombie1", {1, kStandingY + 1, 0});
  eng::Object& body = *zombie.find("Enemy");
  // Both start beyond any position the zombie can reach, so the first frame replaces them.
  float lowest = 100, highest = -100;
  for (int i = 0; i < 60 * 6; ++i) {
    s.frames(1);
    lowest = std::min(lowest, body.position().x);
    highest = std::max(highest, body.position().x);
  }
  EXPECT_GT(body.position().y, kStandingY + 0.8f) << "still on the crates";
  EXPECT_GT(lowest, -0.6f) << "turned at the left end";
  EXPECT_LT(highest, 2.6f) << "turned at the right end";
}

class SignTest : public ::testing::Test {
 protected:
  SignTest() : s({instance("Prefabs/Objects/Sign", {0, kGroundTop + 0.27f})}) {
    s.frames(1);
    // The text is looked up once and kept as a plain pointer, which is good for as long as the
    // sign itself lives in s.
    text = s.world().find("Sign")->find("Text");
  }
  BubbleScene s;
  eng::Object* text = nullptr;
};

TEST_F(SignTest, TheHeroWalkingInShowsTheTextAndWalkingOutHidesIt) {
  s.world().instantiate("Prefabs/Characters/Player", {0, 0, 0});
  eng::Object& player = *s.world().find("Player");
  // The template is placed at x 0, where the sign stands, so the Hero is moved away before a frame
  // runs; otherwise he could set off the sign before the first check.
  player.setPosition(eng::Vec3{-4, kGroundTop + 0.75f, 0});
  auto& hero = *player.get<PlayerController>();
  s.frames(2);
  EXPECT_FALSE(text->activeSelf()) << "hidden until he comes";
  Variables::Player::ControlsEnabled = true;
  // The condition does the walking too: each time runUntil asks, it gives the move order again,
  // like a held button, and then compares the position. The result is false if he has not got
  // there within the limit of 5.
  auto walk = [&](float untilX, bool right) {
    return s.runUntil(
        [&] {
          right ? hero.MoveRight() : hero.MoveLeft();
          return right ? player.position().x > untilX : player.position().x < untilX;
        },
        5);
  };
  ASSERT_TRUE(walk(-0.5f, true));
  EXPECT_TRUE(text->activeSelf()) << "shown while he stands at the sign";
  ASSERT_TRUE(walk(3, true));
  EXPECT_FALSE(text->activeSelf()) << "hidden once he has walked past";
  ASSERT_TRUE(walk(0.5f, false));
  EXPECT_TRUE(text->activeSelf()) << "and shown again when he comes back";
}

TEST_F(SignTest, AnEnemyWalkingThroughChangesNothing) {
  eng::Object& zombie = s.spawn("Prefabs/Characters/Zombie1", {3, kStandingY, 0});
  eng::Object& body = *zombie.find("Enemy");
  bool everShown = false;
  ASSERT_TRUE(s.runUntil(
      [&] {
        // Gathered along the whole walk, because a text shown at the sign and hidden again behind
        // it would go unnoticed at the end.
        everShown = everShown || text->activeSelf();
        return body.position().x < -3;
      },
      8))
      << "the zombie walks left through the sign";
  EXPECT_FALSE(everShown);
}

// A layer with parallaxEffect 0.5 on a picture 10 units wide (the 20-unit sky at half
// scale), its anchor at 0, under a camera moved by hand.
class Parallax : public ::testing::Test {
 protected:
  Parallax()
      : s({{{"name", "Cam"}, {"position", {0, 0, -10}}, {"components", {{{"type", "Camera"}}}}},
           {{"name", "Layer"},
            {"scale", {0.5, 0.5, 1}},
            {"components",
             {{{"type", "Sprite"}, {"picture", "Sprites/Backgrounds/World1/sky"}},
              {{"type", "ParallaxController"}, {"cam", "/Cam"}, {"parallaxEffect", 0.5}}}}}}),
        cam(s.object("Cam")),
        layer(s.object("Layer")),
        parallax(*layer.get<ParallaxController>()) {
    s.frames(1);
  }
  // The references below are bound to objects inside s, and members are built in the order they
  // are declared, so s has to stay first.
  BubbleScene s;
  eng::Object& cam;
  eng::Object& layer;
  ParallaxController& parallax;
};

// The layer sits at anchor + c / 2. At c 20 that is 10, exactly one width, and the anchor stays;
// at 20.25 it is 10.125, and the anchor moves to 10. Steps of 0.25 are exact in binary, so the
// comparison with 20 is not blurred by rounding.
TEST_F(Parallax, HalfAsFarAsTheCameraAndTheAnchorJumpsOneWidthPastTwice) {
  ASSERT_FLOAT_EQ(parallax.pictureWidth(), 10);
  ASSERT_EQ(parallax.anchor(), 0);
  float c = 0;
  while (c < 25) {
    c += 0.25f;
    cam.setPosition(eng::Vec3{c, 0, -10});
    // The step that moves the anchor still places the layer by the old one, so the expected
    // position needs the value from before the step.
    float anchorBefore = parallax.anchor();
    step(s);
    EXPECT_FLOAT_EQ(layer.position().x, anchorBefore + c * 0.5f) << "half the camera's way, at x " << c;
    EXPECT_EQ(parallax.anchor(), c > 20 ? 10 : 0) << "at x " << c;
  }
  EXPECT_EQ(parallax.anchor(), 10);
  // The camera ends at -24.75, and the anchor has to come back two widths, from 10 to -10.
  for (c = 25; c > -25; c -= 0.25f) {
    cam.setPosition(eng::Vec3{c, 0, -10});
    step(s);
  }
  EXPECT_EQ(parallax.anchor(), -10) << "and back the other way";
}

TEST_F(Parallax, CopiesSideBySideCoverTheViewAnywhere) {
  auto& view = *cam.get<eng::Camera>();
  // This brings the camera to the far left first, so the checked sweep begins with the layer
  // already shifted. Steps of 0.7 do not divide the width of 10, so the picture's edges meet the
  // view at many different offsets.
  for (float c = 0; c > -60; c -= 0.7f) {
    cam.setPosition(eng::Vec3{c, 0, -10});
    step(s);
  }
  for (float c = -60; c < 60; c += 0.7f) {
    cam.setPosition(eng::Vec3{c, 0, -10});
    step(s);
    eng::Rect seen = view.viewRect();
    int n = parallax.copiesEachSide();
    // Half a picture is 5 and each copy adds 10, so with n = 2 the row reaches 25 to either side
    // of the layer.
    float left = layer.position().x - 5 - 10 * float(n), right = layer.position().x + 5 + 10 * float(n);
    ASSERT_LE(left, seen.left()) << "at x " << c;
    ASSERT_GE(right, seen.right()) << "at x " << c;
  }
  // The layer has no other children, so this shows that the long sweep left no surplus copies
  // behind.
  EXPECT_EQ(layer.childCount(), size_t(2 * parallax.copiesEachSide()));
}

}  // namespace
