// The enemies not in the level yet that the player bot goes to wake: skeletons waiting in
// the ground until the Hero comes near (or, for one kind, reaches a place of the level).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math.h"

namespace eng {
class World;
}

namespace bot {

struct Sleeper {
  eng::Vec2 at;
  std::optional<float> wakesAtX;  // the place of the level that wakes it, if not nearness
};

std::vector<Sleeper> readSleepers(eng::World& world);

// Where skeletons climb out of the ground: each one climbing out now, and for the kind
// that sinks back and climbs out again a step further on, the place where it will.
struct RisingPlace {
  eng::Vec2 at;
  uint64_t secondOf = 0;        // the skeleton that climbs out here a second time, or 0
  bool firstRisingNow = false;  // ... and which is climbing out the first time now
};
std::vector<RisingPlace> risingPlaces(eng::World& world);

}  // namespace bot
