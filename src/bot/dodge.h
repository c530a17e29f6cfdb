// How the player bot gets out of the way of what is thrown at him: it looks a moment ahead
// along the flight of every thrown thing and, when one would reach the Hero where he
// stands or walks, tries the few moves a player has (standing, a few steps back, a jump
// straight up, a few steps on) against all of them and the walking enemies, and takes
// one that nothing reaches.
#pragma once

#include <optional>
#include <vector>

#include "bot/level_grid.h"
#include "bot/sight.h"

namespace bot {

enum class Escape { Stand, Jump, WalkLeft, WalkRight };

// The move out of harm's way, or nothing when what he is doing (`walking` -1 left, 1
// right, 0 standing) is safe. `walkSpeed` is his walking speed now.
std::optional<Escape> escapeFrom(const Sight& sight, const LevelGrid& grid, float walkSpeed, int walking);

// Whether a thrown thing reaches him along `path`, his positions one physics step apart
// from now (a flight the grid worked out), or one is being thrown near him this moment.
bool reachedOnTheWay(const Sight& sight, const std::vector<eng::Vec2>& path);

}  // namespace bot
