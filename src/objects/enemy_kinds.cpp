/*
 * Holds the table of enemy kinds and the look-ups into it. The table is built and sorted once, on
 * the first call of EnemyKinds(), and is read-only from then on, so pointers to its rows can be
 * kept. FindEnemyKind hands out such a pointer, while RewardTableFor copies the rewards for
 * callers that may change them.
 */
#include "objects/enemy_kinds.h"

#include <algorithm>

namespace {
using M = KnockOutMusic;

std::vector<EnemyKind> makeKinds() {
  // A reward is a name, the count rows and the item rows. The name "Chest" or "ChestX2" puts the
  // drops in a chest, and an empty one throws them loose. Count rows are {count, from, to} and
  // item rows {item, from, to}; in both lists the ranges must cover 1 to 100 without gap or
  // overlap. For Archer1 a count roll of 50 falls in 21 to 60 and gives 3 drops, and an item roll
  // of 30 falls in 5 to 47 and gives a SilverCoin. Music, launch and release follow by position,
  // so Dragon1 spells out two defaults to reach its release.
  std::vector<EnemyKind> k = {
      {"Archer1", {"", {{4, 1, 20}, {3, 21, 60}, {2, 61, 100}},
                   {{"BronzeCoin", 1, 2}, {"Potion", 3, 4}, {"SilverCoin", 5, 47}, {"BronzeCoin", 48, 100}}}},
      {"Barbarian1", {"", {{2, 1, 50}, {1, 51, 100}}, {{"SilverCoin", 1, 20}, {"BronzeCoin", 21, 100}}}},
      {"Barbarian2", {"", {{3, 1, 50}, {2, 51, 100}},
                      {{"BronzeCoin", 1, 2}, {"Potion", 3, 4}, {"SilverCoin", 5, 32}, {"BronzeCoin", 33, 100}}}},
      {"Barbarian3",
       {"Chest", {{8, 1, 20}, {7, 21, 80}, {6, 81, 100}},
        {{"BronzeCoin", 1, 5}, {"Potion", 6, 10}, {"BronzeCoin", 11, 60}, {"SilverCoin", 61, 100}}},
       M::Win},
      {"Dracula1", {"", {{1, 1, 10}, {3, 11, 70}, {2, 71, 80}, {4, 81, 100}},
                    {{"Potion", 1, 3}, {"BronzeCoin", 4, 5}, {"GoldCoin", 6, 20}, {"SilverCoin", 21, 90},
                     {"BronzeCoin", 91, 100}}}},
      {"Dragon1", {"", {{5, 1, 100}}, {{"BronzeCoin", 1, 2}, {"GoldCoin", 3, 100}}}, M::None,
       KnockOutLaunch::Ordinary, ReleaseMove::BackToStart},
      {"Dragon2", {"ChestX2", {{13, 1, 100}}, {{"GoldCoin", 1, 100}}}, M::EndMusic, KnockOutLaunch::Dragon,
       ReleaseMove::BackToStart},
      {"Goblin1", {"", {{3, 1, 80}, {2, 81, 100}},
                   {{"BronzeCoin", 1, 2}, {"Potion", 3, 5}, {"BronzeCoin", 6, 20}, {"GoldCoin", 21, 65},
                    {"SilverCoin", 66, 100}}}},
      {"Ogre1",
       {"Chest", {{10, 1, 20}, {9, 21, 80}, {7, 81, 100}},
        {{"BronzeCoin", 1, 5}, {"Potion", 6, 10}, {"BronzeCoin", 11, 20}, {"SilverCoin", 21, 40},
         {"GoldCoin", 41, 100}}},
       M::Win},
      {"Orc1", {"", {{3, 1, 20}, {2, 21, 100}},
                {{"BronzeCoin", 1, 2}, {"Potion", 3, 5}, {"BronzeCoin", 6, 20}, {"GoldCoin", 21, 55},
                 {"SilverCoin", 56, 100}}}},
      {"Orc2", {"", {{3, 1, 80}, {2, 81, 100}},
                {{"BronzeCoin", 1, 2}, {"Potion", 3, 5}, {"BronzeCoin", 6, 20}, {"GoldCoin", 21, 75},
                 {"SilverCoin", 76, 100}}}},
      {"Skeleton1", {"", {{1, 1, 20}, {2, 21, 100}},
                     {{"Potion", 1, 2}, {"GoldCoin", 3, 4}, {"SilverCoin", 5, 74}, {"BronzeCoin", 75, 100}}}},
      {"Skeleton2", {"", {{1, 1, 10}, {3, 11, 90}, {2, 91, 100}},
                     {{"Potion", 1, 2}, {"BronzeCoin", 3, 4}, {"GoldCoin", 5, 12}, {"SilverCoin", 13, 82},
                      {"BronzeCoin", 83, 100}}}},
      {"Skeleton3", {"", {{3, 1, 90}, {2, 91, 100}},
                     {{"BronzeCoin", 1, 10}, {"GoldCoin", 11, 70}, {"SilverCoin", 71, 100}}}},
      {"Viking1", {"", {{3, 1, 80}, {2, 81, 100}},
                   {{"BronzeCoin", 1, 2}, {"BronzeCoin", 3, 20}, {"GoldCoin", 21, 65}, {"SilverCoin", 66, 100}}}},
      {"Wizard2",
       {"Chest", {{8, 1, 20}, {7, 21, 80}, {6, 81, 100}},
        {{"BronzeCoin", 1, 5}, {"Potion", 6, 10}, {"SilverCoin", 11, 60}, {"BronzeCoin", 61, 70},
         {"GoldCoin", 71, 100}}},
       M::Win},
      {"Wolf1", {"", {{1, 1, 20}, {2, 21, 100}},
                 {{"BronzeCoin", 1, 2}, {"SilverCoin", 3, 27}, {"BronzeCoin", 28, 100}}}},
      {"Wolf2", {"", {{3, 1, 80}, {2, 81, 100}}, {{"BronzeCoin", 1, 2}, {"GoldCoin", 3, 7}, {"SilverCoin", 8, 100}}}},
      {"Zombie1", {"", {{4, 1, 90}, {3, 91, 100}}, {{"BronzeCoin", 1, 95}, {"SilverCoin", 96, 100}}}},
      {"Zombie2", {"", {{4, 1, 90}, {3, 91, 100}}, {{"BronzeCoin", 1, 85}, {"SilverCoin", 86, 100}}}},
      {"Zombie3", {"", {{4, 1, 90}, {3, 91, 100}}, {{"BronzeCoin", 1, 65}, {"SilverCoin", 66, 100}}}},
  };
  // Keeps the promised name order wherever a row is added above. It must happen before the table
  // is handed out, because sorting moves rows and would leave kept pointers on the wrong kind. The
  // comparison goes by character code, so capitals come before small letters.
  std::sort(k.begin(), k.end(), [](const EnemyKind& a, const EnemyKind& b) { return a.name < b.name; });
  return k;
}
}  // namespace

const std::vector<EnemyKind>& EnemyKinds() {
  // Being local, the table is built at the first call, even one made while other static objects
  // are still being set up, and the language makes sure that happens once.
  static const std::vector<EnemyKind> kinds = makeKinds();
  return kinds;
}

// A plain search for an exact match, case included: "Zombie1" finds its row, "zombie1" gives
// nullptr.
const EnemyKind* FindEnemyKind(std::string_view name) {
  for (const EnemyKind& k : EnemyKinds())
    if (k.name == name) return &k;
  return nullptr;
}

std::optional<Reward> RewardTableFor(std::string_view kind) {
  const EnemyKind* k = FindEnemyKind(kind);
  if (!k) return std::nullopt;
  // The copy matters because rolling may write the chosen potion kind into the item rows; done on
  // the table itself, that would fix the kind for later enemies too.
  return k->reward;
}
