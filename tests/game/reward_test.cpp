// Reward tables and the roll: counts, item rows at their range ends, potions that keep
// their kind, and the order of the draws.
#include <gtest/gtest.h>

#include <deque>

#include "objects/enemy_kinds.h"

namespace {

// Draws come from a list, so a test says exactly what each roll gives.
struct ScriptedDraws {
  std::deque<int> values;
  std::vector<std::pair<int, int>> ranges;
  DrawInt fn() {
    return [this](int min, int max) {
      ranges.push_back({min, max});
      int v = values.front();
      values.pop_front();
      return v;
    };
  }
};

TEST(Reward, EveryKindHasATableCoveringOneToHundred) {
  for (const EnemyKind& row : EnemyKinds()) {
    const std::string& kind = row.name;
    auto t = RewardTableFor(kind);
    ASSERT_TRUE(t) << kind;
    for (int roll = 1; roll <= 100; ++roll) {
      ScriptedDraws d{{roll, 1}};  // a potion row takes a second draw for its kind
      Reward copy = *t;
      EXPECT_FALSE(RollRewardItem(copy, d.fn()).empty()) << kind << " item roll " << roll;
      ScriptedDraws c{{roll}};
      EXPECT_GT(RollRewardCount(*t, c.fn()), 0) << kind << " count roll " << roll;
    }
  }
  EXPECT_FALSE(RewardTableFor("Nobody"));
}

TEST(Reward, RangeEndsSelectTheirRow) {
  auto z = *RewardTableFor("Zombie1");
  for (auto [roll, want] : std::vector<std::pair<int, std::string>>{{1, "BronzeCoin"}, {95, "BronzeCoin"},
                                                                     {96, "SilverCoin"}, {100, "SilverCoin"}}) {
    ScriptedDraws d{{roll}};
    EXPECT_EQ(RollRewardItem(z, d.fn()), want) << roll;
  }
  ScriptedDraws c{{90, 91}};
  EXPECT_EQ(RollRewardCount(z, c.fn()), 4);
  EXPECT_EQ(RollRewardCount(z, c.fn()), 3);
}

TEST(Reward, Dragon2AlwaysMakesAChestOfThirteenGold) {
  auto t = *RewardTableFor("Dragon2");
  EXPECT_EQ(t.Name, "ChestX2");
  std::deque<int> rolls(14, 57);
  ScriptedDraws d{rolls};
  auto drops = RollRewards(t, d.fn());
  EXPECT_EQ(drops, std::vector<std::string>(13, "GoldCoin"));
}

TEST(Reward, APotionRowKeepsItsKindAndDrawsComeInOrder) {
  auto t = *RewardTableFor("Archer1");
  // count roll 30 -> 3 drops; item 3 -> Potion, kind draw 2 -> SpeedPotion; item 4 -> the
  // same row, no new kind draw; item 50 -> BronzeCoin.
  ScriptedDraws d{{30, 3, 2, 4, 50}};
  auto drops = RollRewards(t, d.fn());
  EXPECT_EQ(drops, (std::vector<std::string>{"SpeedPotion", "SpeedPotion", "BronzeCoin"}));
  EXPECT_EQ(d.ranges, (std::vector<std::pair<int, int>>{{1, 100}, {1, 100}, {1, 3}, {1, 100}, {1, 100}}));
  EXPECT_TRUE(d.values.empty());
}

}  // namespace
