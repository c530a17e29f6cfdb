// The small bubble the Hero fires: it flies for the saved bubble range and grows into a
// big empty bubble where it has got to; a fresh save's range of 0 is set and saved first.
#include <gtest/gtest.h>

#include "game/bubble_test_scene.h"
#include "platform/physics/body.h"
#include "shared/game_data.h"

namespace {

using namespace bubble_test;

struct RangeCase {
  float saved;     // BubbleDistance in the save when the bubble is fired
  float expected;  // seconds it flies before it grows
};

class BubbleGrowth : public ::testing::TestWithParam<RangeCase> {};

TEST_P(BubbleGrowth, FliesForTheSavedRangeThenGrowsWhereItIs) {
  BubbleScene s;
  GameData::Data->BubbleDistance = GetParam().saved;
  GameData::Data->Save();
  constexpr float kSpeed = 6;
  eng::Object& small = s.spawn("Prefabs/Objects/SmallBubble", {0, 1, 0});
  small.get<eng::Body>()->setVelocity({kSpeed, 0});

  s.seconds(GetParam().expected - 3 * kFrame);
  EXPECT_EQ(s.roots("SmallBubble(Clone)").size(), 1u);
  EXPECT_TRUE(s.roots("BigBubble(Clone)").empty()) << "grown too early";
  EXPECT_FLOAT_EQ(GameData::Data->BubbleDistance, GetParam().expected);
  EXPECT_FLOAT_EQ(loadPersistentData(s.game.dataFile("data.dat")).data.BubbleDistance, GetParam().expected);

  s.seconds(4 * kFrame);
  EXPECT_TRUE(s.roots("SmallBubble(Clone)").empty());
  auto big = s.roots("BigBubble(Clone)");
  ASSERT_EQ(big.size(), 1u);
  EXPECT_NEAR(big[0]->position().x, kSpeed * GetParam().expected, 0.15f) << "grows where the small one got to";
  EXPECT_NEAR(big[0]->position().y, 1, 0.05f);
  EXPECT_EQ(big[0]->find("Body")->get<eng::Sprite>()->pictureName(), "bubble001");
}

INSTANTIATE_TEST_SUITE_P(Ranges, BubbleGrowth,
                         ::testing::Values(RangeCase{0, 0.4f},       // a fresh save: the initial range, saved
                                           RangeCase{0.65f, 0.65f}),  // with the long-shot potion
                         [](const auto& c) { return c.param.saved == 0 ? "FreshSave" : "LongShot"; });

TEST(BubbleGrowthCaught, ASmallBubbleRemovedInFlightGrowsNothing) {
  BubbleScene s;
  s.spawn("Prefabs/Objects/SmallBubble", {0, 1, 0});
  s.frames(5);
  s.roots("SmallBubble(Clone)")[0]->destroy();
  s.seconds(1);
  EXPECT_TRUE(s.roots("BigBubble(Clone)").empty());
}

TEST(BigBubbleRising, RisesSlowlyAndStopsBelowTheTopOfTheLevelPicture) {
  BubbleScene s;
  eng::Object& big = s.spawn("Prefabs/Objects/BigBubble", {0, 0, 0});
  s.frames(2);
  eng::Body& body = *big.find("Body")->get<eng::Body>();
  EXPECT_FLOAT_EQ(body.gravityScale, -0.05f);
  float y0 = big.find("Body")->position().y;
  s.seconds(1);
  float y1 = big.find("Body")->position().y;
  EXPECT_NEAR(s.world().time.time, 1.0, 0.1);
  EXPECT_GT(y1, y0);
  EXPECT_LT(y1 - y0, 0.5f) << "floats slowly";
  EXPECT_NEAR(big.find("Top")->position().y, y1, 0.001f) << "the top part follows the body";
  EXPECT_NEAR(big.find("Trigger")->position().y, y1, 0.001f) << "the touch area follows the body";

  ASSERT_TRUE(s.runUntil([&] { return body.gravityScale == 0; }, 19));
  float top = big.find("Body")->get<eng::Sprite>()->bounds().top();
  float pictureTop = s.object("ImgBackground").get<eng::Sprite>()->bounds().top();
  EXPECT_GT(top, pictureTop - 1);
  EXPECT_LT(top, pictureTop - 0.9f) << "stops as soon as its top passes the line 1 below the picture's top";
}

}  // namespace
