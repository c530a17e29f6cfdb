/*
 * Turns number ranges into drops. RollRewards draws the count first and then one item per drop,
 * all through the caller's draw function. An item roll may rename a row in the table, so earlier
 * rolls can affect later ones.
 */
#include "objects/reward.h"

namespace {
constexpr int kRollMin = 1;
constexpr int kRollMax = 100;

const char* potionOfDraw(int k) {
  switch (k) {
    case 3: return "LongShotPotion";
    case 2: return "SpeedPotion";
    default: return "HastePotion";
  }
}
}  // namespace

std::vector<std::string> DropTemplates() {
  std::vector<std::string> out;
  for (const char* item : {"BronzeCoin", "SilverCoin", "GoldCoin"}) out.push_back(std::string("Prefabs/Objects/") + item);
  for (int k = 1; k <= 3; ++k) out.push_back(std::string("Prefabs/Objects/") + potionOfDraw(k));
  return out;
}

int RollRewardCount(const Reward& reward, const DrawInt& draw) {
  int n = draw(kRollMin, kRollMax);
  for (const RewardCount& row : reward.NumberOfRewards)
    if (row.Min <= n && n <= row.Max) return row.Count;
  return 0;
}

std::string RollRewardItem(Reward& reward, const DrawInt& draw) { return RollItem(reward.Items, draw); }

std::string RollItem(std::vector<Item>& items, const DrawInt& draw) {
  int m = draw(kRollMin, kRollMax);
  for (Item& row : items) {
    if (row.Min > m || m > row.Max) continue;
    // Overwriting the row means a second hit on it skips the potion draw, so one number fewer is
    // drawn.
    if (row.Name == "Potion") row.Name = potionOfDraw(draw(1, 3));
    return row.Name;
  }
  return {};
}

std::vector<std::string> RollRewards(Reward& reward, const DrawInt& draw) {
  int count = RollRewardCount(reward, draw);
  std::vector<std::string> drops;
  for (int i = 0; i < count; ++i) {
    std::string item = RollRewardItem(reward, draw);
    // A draw outside every row leaves a gap: count 3 with one such roll gives 2 drops.
    if (!item.empty()) drops.push_back(std::move(item));
  }
  return drops;
}
