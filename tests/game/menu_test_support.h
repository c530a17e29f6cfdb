// Saved progress for the menu and level selection tests, written where the game world's
// GameData reads it when a scene creates it.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/decimal.h"
#include "platform/object.h"
#include "platform/world.h"
#include "shared/persistent_data.h"
#include "support/game_world.h"

namespace menu_test {

// A record with the intro seen or not and an entry (1.5 coins) for each listed key.
inline PersistentData progress(bool introSeen, std::initializer_list<int> keys = {}) {
  PersistentData p;
  p.IsIntroDisplayed = introSeen;
  for (int k : keys) p.LevelsCompletedWithCoins.set(k, *eng::Decimal::parse("1.5"));
  return p;
}

inline PersistentData levelsUpTo(int last, bool withKey0 = false) {
  PersistentData p = progress(true);
  if (withKey0) p.LevelsCompletedWithCoins.set(0, *eng::Decimal::parse("4"));
  for (int k = 1; k <= last; ++k) p.LevelsCompletedWithCoins.set(k, *eng::Decimal::parse("1.5"));
  return p;
}

inline void writeSave(testing_support::GameWorld& g, const PersistentData& p) {
  savePersistentData(g.dataFile("data.dat"), p);
}

// Steps until the named scene is the world's, up to `seconds`.
inline bool reachScene(testing_support::GameWorld& g, const std::string& scene, float seconds) {
  return g.driver.runUntil([&] { return g.world.sceneName() == scene; }, seconds);
}

inline bool logged(const std::string& line) {
  for (const auto& l : eng::loggedLines())
    if (l.find(line) != std::string::npos) return true;
  return false;
}

}  // namespace menu_test
