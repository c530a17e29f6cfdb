// The bubble that holds a trapped enemy: it counts in chains, turns red, and when nobody
// pops it within its 20 seconds it lets the enemy walk again.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/bubble_test_scene.h"
#include "objects/i_enemy_controller.h"

namespace {

using namespace bubble_test;

// Longest wait, in seconds, for the red stage, and the life a second trapping must start with
// again.
constexpr float kLife = 20;

// A Zombie1 trapped at once, standing at x.
eng::Object& trapped(BubbleScene& s, float x, bool rewards = true) {
  // Rewards are set and two frames run before the trapping, and two more run after it, so callers
  // get an enemy whose bubble is already at work.
  eng::Object& zombie = s.spawn("Prefabs/Characters/Zombie1", {x, kStandingY, 0});
  parentOf(zombie).ShowObjectAfterDead = rewards;
  s.frames(2);
  parentOf(zombie).SetBubbleActive();
  s.frames(2);
  return zombie;
}

// Compares by Ref to the body object, not by position or name. The list is dereferenced unchecked,
// so it must not be null.
bool holds(const BubbleList& list, eng::Object* body) {
  return std::find(list->begin(), list->end(), eng::Ref<eng::Object>(body)) != list->end();
}

// withRewards is the expected number of rewarding enemy bubbles in the chain: 1 if the trapped
// enemy gives rewards, otherwise 0.
struct ChainCase {
  bool rewards;
  int withRewards;
};

class EnemyBubbleChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(EnemyBubbleChain, AnEmptyBubblePoppedNextToAnEnemyBubbleCountsTheEnemy) {
  BubbleScene s;
  eng::Object& zombie = trapped(s, 0, GetParam().rewards);
  eng::Object* body = zombie.find("Bubble/Body");
  // Set 1.1 to the right of the trapped body, near enough for the two bubbles to join within the
  // three frames that follow.
  eng::Object& empty = s.spawn("Prefabs/Objects/BigBubble", {body->position().x + 1.1f, body->position().y, 0});
  s.frames(3);
  // The pop starts at the empty bubble, so the enemy can only be counted through the chain: 2
  // bubbles in all, 1 of them an enemy's.
  BubblePopInfo info = bubbleOf(empty).PopBubble(true);
  EXPECT_EQ(info.bubblesPopedCount, 2);
  EXPECT_EQ(info.enemyBubblesPopedCount, 1);
  EXPECT_EQ(info.enemyBubblesWithRewardsPopedCount, GetParam().withRewards);
  EXPECT_TRUE(active(zombie, "Rotating")) << "the popped enemy is knocked out";
  EXPECT_FALSE(active(zombie, "Bubble"));
}

INSTANTIATE_TEST_SUITE_P(Rewards, EnemyBubbleChain, ::testing::Values(ChainCase{true, 1}, ChainCase{false, 0}),
                         [](const auto& c) { return c.param.rewards ? "Rewarding" : "NotRewarding"; });

TEST(EnemyBubbleRelease, AnExpiredEnemyBubbleTurnsRedThenReleasesItsEnemy) {
  BubbleScene s;
  eng::Object& zombie = trapped(s, 0);
  eng::Object* body = zombie.find("Bubble/Body");
  eng::Object& empty = s.spawn("Prefabs/Objects/BigBubble", {body->position().x + 1.1f, body->position().y, 0});
  // Without its own expiry the empty bubble outlasts the long wait, and its list can still be
  // asked at the end.
  bubbleOf(empty).IsTTLEnabled = false;
  eng::Sprite& sprite = *body->get<eng::Sprite>();
  IBubbleController& bubble = *body->get<IBubbleController>();
  EXPECT_TRUE(bubble.isEnemyBubble);
  s.frames(3);
  // Proves the link exists before expiry; otherwise the later check that no other bubble lists
  // this one could pass without anything having been removed.
  ASSERT_TRUE(holds(bubble.GetBubblesConnected(empty.find("Body")), body));

  // From 20 down to 2.5 takes about 17.5 s; the next wait of 3 s then covers what is left of the
  // life.
  ASSERT_TRUE(s.runUntil([&] { return bubble.TimeToLive() < 2.5f; }, kLife));
  EXPECT_EQ(sprite.pictureName(), "BubbledRed_001");
  ASSERT_TRUE(s.runUntil([&] { return active(zombie, "Enemy"); }, 3));

  EXPECT_FALSE(active(zombie, "Bubble"));
  EXPECT_FALSE(bubble.IsPoped);
  EXPECT_EQ(sprite.pictureName(), "Bubbled_001");
  EXPECT_TRUE(bubble.GetBubblesConnected(body)->empty()) << "its own list starts anew";
  EXPECT_FALSE(holds(bubble.GetBubblesConnected(empty.find("Body")), body)) << "no other bubble lists it";
  EXPECT_NEAR(zombie.find("Enemy")->position().y, body->position().y, 0.001f) << "released where it floated";
  EXPECT_FLOAT_EQ(zombie.find("Enemy")->get<IEnemyController>()->MoveSpeed, -1.5f);

  parentOf(zombie).SetBubbleActive();
  s.frames(1);
  // One frame has run since the second trapping, so exactly one deltaTime is gone from the full
  // 20.
  EXPECT_FLOAT_EQ(bubble.TimeToLive(), kLife - s.world().time.deltaTime) << "trapped again: a fresh life";
}

}  // namespace
