// Touching bubbles: the lists their trigger areas keep, popping a chain, expiry, the red
// warning and the pop effects; and the chain's bonus points.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/bubble_test_scene.h"
#include "objects/bubble_pop_info.h"

namespace {

using namespace bubble_test;

// Spawns real bubble templates at chosen distances, gives their trigger areas a few frames to fill
// the lists of touching bubbles, then pops one or lets its time run out. The count returned by the
// pop, the flags on the bubbles, and the clones left among the scene's roots show how far the pop
// spread. The warning tests set the time to live directly and read the picture name, and the last
// test checks the bonus arithmetic without a scene.
constexpr const char* kBigBubble = "Prefabs/Objects/BigBubble";
constexpr float kTouching = 1.1f;  // bodies of radius 0.6 this far apart touch

// Takes a Ref so that the expiry test can ask about a body that has already been removed. The
// bubble's controller is asked for the list belonging to its own body.
bool lists(eng::Object& bubbleRoot, const eng::Ref<eng::Object>& body) {
  BubbleList l = bubbleOf(bubbleRoot).GetBubblesConnected(bubbleRoot.find("Body"));
  return std::find(l->begin(), l->end(), body) != l->end();
}

bool lists(eng::Object& bubbleRoot, eng::Object& otherRoot) { return lists(bubbleRoot, otherRoot.find("Body")); }

TEST(BubbleChain, TwoTouchingEmptyBubblesPopTogetherAndLeaveTwoEffects) {
  BubbleScene s;
  eng::Object& a = s.spawn(kBigBubble, {0, 0, 3});
  eng::Object& b = s.spawn(kBigBubble, {kTouching, 0, 3});
  eng::Object& far = s.spawn(kBigBubble, {5, 0, 3});
  // The lists come from trigger contacts, so the bubbles need some frames side by side before they
  // know each other.
  s.frames(3);
  ASSERT_TRUE(lists(a, b) && lists(b, a));
  EXPECT_FALSE(lists(a, far));

  // The counts and the IsPoped flags are ready when the call returns; the removal of the objects
  // and the effects are looked for a frame later.
  BubblePopInfo info = bubbleOf(a).PopBubble(true);
  EXPECT_EQ(info.bubblesPopedCount, 2);
  EXPECT_EQ(info.enemyBubblesPopedCount, 0);
  EXPECT_EQ(info.enemyBubblesWithRewardsPopedCount, 0);
  EXPECT_TRUE(bubbleOf(b).IsPoped);
  EXPECT_FALSE(bubbleOf(far).IsPoped);

  s.frames(1);
  EXPECT_EQ(s.roots("BigBubble(Clone)").size(), 1u) << "both popped bubbles are gone";
  auto effects = s.roots("BubblePop(Clone)");
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[0]->position().z, 0) << "effects are placed at depth 0";
  s.seconds(0.2f);
  EXPECT_TRUE(s.roots("BubblePop(Clone)").empty()) << "an effect lasts 0.17 s";
}

TEST(BubbleChain, AChainReachesEveryBubbleThroughTheTouchingOnesOnce) {
  BubbleScene s;
  std::vector<eng::Object*> row;
  // The bodies stand at x 0, 1.1, 2.2 and 3.3. The second and the fourth are 2.2 apart, more than
  // the 1.2 of two radii, so the pop has to travel through the third.
  for (int i = 0; i < 4; ++i) row.push_back(&s.spawn(kBigBubble, {i * kTouching, 0, 0}));
  s.frames(3);
  BubblePopInfo info = bubbleOf(*row[1]).PopBubble(true);
  EXPECT_EQ(info.bubblesPopedCount, 4);
  for (eng::Object* o : row) EXPECT_TRUE(bubbleOf(*o).IsPoped);
}

TEST(BubbleChain, AnEmptyBubbleThatExpiresPopsAloneAndLeavesTheOthersLists) {
  BubbleScene s;
  eng::Object& a = s.spawn(kBigBubble, {0, 0, 0});
  eng::Object& b = s.spawn(kBigBubble, {kTouching, 0, 0});
  s.frames(3);
  ASSERT_TRUE(lists(b, a));
  eng::Ref<eng::Object> aBody = a.find("Body");
  bubbleOf(a).TimeToLive(0.5f);
  // Stops 0.1 s after the expiry at 0.5 s, early enough for the effect of 0.17 s to be still there
  // when it is counted below.
  s.seconds(0.6f);
  EXPECT_FALSE(aBody) << "expired and removed";
  EXPECT_FALSE(bubbleOf(b).IsPoped) << "an expired bubble pops alone";
  EXPECT_FALSE(lists(b, aBody));
  EXPECT_EQ(s.roots("BigBubble(Clone)").size(), 1u);
  EXPECT_EQ(s.roots("BubblePop(Clone)").size(), 1u);
}

TEST(BubbleWarning, RedBetweenThreeAndTwoSecondsLeftAndARedPopThen) {
  BubbleScene s;
  eng::Object& a = s.spawn(kBigBubble, {0, 0, 0});
  s.frames(2);
  eng::Sprite& sprite = *a.find("Body")->get<eng::Sprite>();
  // The time left is followed past both edges of the window: about 3.1 s is still plain, 2.9 s is
  // red, and 1.9 s stays red.
  bubbleOf(a).TimeToLive(3.2f);
  s.seconds(0.1f);
  EXPECT_EQ(sprite.pictureName(), "bubble001");
  s.seconds(0.2f);
  EXPECT_EQ(sprite.pictureName(), "red-bubble001");
  s.seconds(1.0f);
  EXPECT_LT(bubbleOf(a).TimeToLive(), 2);
  EXPECT_EQ(sprite.pictureName(), "red-bubble001") << "nothing turns it back";

  bubbleOf(a).PopBubble(true);
  // The effect is a separate template chosen by the colour, so a red bubble must leave
  // RedBubblePop and no plain one.
  s.frames(1);
  EXPECT_EQ(s.roots("RedBubblePop(Clone)").size(), 1u);
  EXPECT_TRUE(s.roots("BubblePop(Clone)").empty());
}

TEST(BubbleWarning, AFrameLongerThanASecondPassesOverTheRedWindow) {
  BubbleScene s;
  eng::Object& a = s.spawn(kBigBubble, {0, 0, 0});
  s.frames(2);
  bubbleOf(a).TimeToLive(3.1f);
  s.world().frame(1.5f);  // a stall: the clock jumps from 3.1 to 1.6 s left
  EXPECT_EQ(a.find("Body")->get<eng::Sprite>()->pictureName(), "bubble001");
}

TEST(BubblePopInfoPoints, TheChainBonusRoundsHalvesToEven) {
  struct Case {
    int count, score, total;
  };
  // The two cases of five bubbles fit a quarter on top of the score: 2.5 goes down to 2 and 7.5
  // goes up to 8. Rounding halves upwards would give 3 for the first.
  for (Case c : {Case{1, 7, 7}, Case{4, 10, 12}, Case{3, 5, 6}, Case{2, 0, 0}, Case{5, 2, 2}, Case{5, 6, 8}}) {
    BubblePopInfo info{c.count, c.score, 0, 0};
    EXPECT_EQ(info.totalPoints(), c.total) << c.count << " bubbles, score " << c.score;
  }
}

}  // namespace
