// Reward tables: how many drops a defeated enemy throws out and which item each drop is.
// A fresh table is built for every defeat; a rolled "Potion" row takes one potion kind
// and keeps it for the rest of that table's life.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct RewardCount {
  int Count = 0;
  int Min = 0;  // inclusive range of the count roll that selects this row
  int Max = 0;
  RewardCount(int count, int min, int max) : Count(count), Min(min), Max(max) {}
};

struct Item {
  std::string Name;
  int Min = 0;  // inclusive range of the item roll that selects this row
  int Max = 0;
  Item(std::string name, int min, int max) : Name(std::move(name)), Min(min), Max(max) {}
};

struct Reward {
  std::string Name;  // "": drops thrown straight out; "Chest" / "ChestX2": a chest holds them
  std::vector<RewardCount> NumberOfRewards;
  std::vector<Item> Items;
};

// A uniform whole number from min to max, both included.
using DrawInt = std::function<int(int min, int max)>;

// The count roll: the Count of the first row whose range holds a draw from 1 to 100,
// 0 when none does.
int RollRewardCount(const Reward& reward, const DrawInt& draw);
// One item roll: the first row whose range holds a draw from 1 to 100; a "Potion" row
// becomes "HastePotion", "SpeedPotion" or "LongShotPotion" (draw 1, 2, 3) for good.
std::string RollRewardItem(Reward& reward, const DrawInt& draw);
// The same roll over item rows of their own (a chest's).
std::string RollItem(std::vector<Item>& items, const DrawInt& draw);
// The whole roll of a defeat: the count, then each drop in turn.
std::vector<std::string> RollRewards(Reward& reward, const DrawInt& draw);

// The object template of every item a roll can give ("Prefabs/Objects/BronzeCoin", ...).
std::vector<std::string> DropTemplates();
