// The enemies not in the level yet that the player bot goes to wake: skeletons waiting in
// the ground until the Hero comes near (or, for one kind, reaches a place of the level).
#pragma once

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

}  // namespace bot
