/*
 * Builds the table of named saved games that the interop tests run through. Each builder starts
 * from a fresh PersistentData and fills it by setting, erasing and clearing entries. The order of
 * those calls is part of the case, because it decides the order in which entries are written. A
 * change to a builder therefore needs the same change in the .NET peer.
 */
#include "interop/cases.h"

namespace {

using eng::Decimal;

// The text must be a valid decimal, as the result is dereferenced unchecked. Text keeps trailing
// zeros, so 2.60 stays distinct from 2.6.
Decimal dec(const char* text) { return *Decimal::parse(text); }

PersistentData midGame() {
  PersistentData d;
  d.IsIntroDisplayed = true;
  d.LevelsCompletedWithCoins.set(1, dec("12.5"));
  d.LevelsCompletedWithCoins.set(2, dec("2.60"));
  d.LevelsCompletedWithCoins.set(3, dec("40.1"));
  d.Items.set("HastePotion", 0.5F);
  d.Items.set("SpeedPotion", 1);
  d.ShootInterval = 0.2F;
  d.MoveSpeed = 4;
  d.BubbleDistance = 0.4F;
  d.Lives = 1;
  return d;
}

PersistentData allLevels() {
  PersistentData d;
  d.IsIntroDisplayed = true;
  for (int level = 1; level <= 40; ++level) {
    d.LevelsCompletedWithCoins.set(level, dec("1.1") * level);
  }
  // Level 0 is added after 1 to 40, so insertion order and key order differ.
  d.LevelsCompletedWithCoins.set(0, dec("7.5"));
  d.Items.set("HastePotion", 0.016666668F);
  d.Items.set("SpeedPotion", 0.65F);
  d.Items.set("LongShotPotion", 1);
  d.ShootInterval = 0.2F;
  d.MoveSpeed = 4;
  d.BubbleDistance = 0.65F;
  d.Lives = 1;
  return d;
}

PersistentData trailingZeros() {
  PersistentData d;
  d.LevelsCompletedWithCoins.set(1, dec("2.60"));
  d.LevelsCompletedWithCoins.set(2, dec("10.00"));
  d.LevelsCompletedWithCoins.set(3, dec("0.0"));
  d.LevelsCompletedWithCoins.set(4, Decimal::maxValue());
  d.LevelsCompletedWithCoins.set(5, Decimal::minValue());
  d.LevelsCompletedWithCoins.set(6, dec("0.0000000000000000000000000001"));
  d.LevelsCompletedWithCoins.set(7, dec("-1.5"));
  d.Items.set("LongShotPotion", 0.65F);
  d.ShootInterval = 0.5F;
  d.MoveSpeed = 3;
  d.BubbleDistance = 0.4F;
  return d;
}

PersistentData cleared() {
  PersistentData d;
  d.IsIntroDisplayed = true;
  for (int level = 1; level <= 5; ++level) {
    d.LevelsCompletedWithCoins.set(level, level);
  }
  // Emptied after being filled, which is not the same history as a map that never held anything.
  d.LevelsCompletedWithCoins.clear();
  d.Items.clear();
  d.ShootInterval = 0.5F;
  d.MoveSpeed = 3;
  d.BubbleDistance = 0.4F;
  d.Lives = 1;
  return d;
}

PersistentData reusedSlots() {
  PersistentData d;
  d.LevelsCompletedWithCoins.set(1, 1);
  d.LevelsCompletedWithCoins.set(2, 2);
  d.LevelsCompletedWithCoins.set(3, 3);
  // A .NET Dictionary fills a freed entry first, so level 4 takes the place of level 2 and the
  // keys run 1, 4, 3.
  d.LevelsCompletedWithCoins.erase(2);
  d.LevelsCompletedWithCoins.set(1, dec("5.5"));
  d.LevelsCompletedWithCoins.set(4, dec("4.4"));
  d.Items.set("HastePotion", 1);
  d.Items.set("SpeedPotion", 1);
  d.Items.set("LongShotPotion", 1);
  d.Items.erase("HastePotion");
  d.Items.set("HastePotion", 0.5F);
  d.Lives = 1;
  return d;
}

PersistentData nullLevels() {
  PersistentData d;
  d.Items.set("HastePotion", 0.25F);
  d.Lives = 1;
  return d;
}

PersistentData nullItems() {
  PersistentData d;
  d.LevelsCompletedWithCoins.set(1, dec("3.5"));
  d.Lives = 1;
  return d;
}

}  // namespace

// The last two set hasNullMap, which leaves out the comparison of bytes but not that of contents.
std::vector<InteropCase> interopCases() {
  return {{"new_game", PersistentData{}},     {"mid_game", midGame()},
          {"all_levels", allLevels()},        {"trailing_zeros", trailingZeros()},
          {"cleared", cleared()},             {"reused_slots", reusedSlots()},
          {"null_levels", nullLevels(), true}, {"null_items", nullItems(), true}};
}
