// What the player bot sees of the moving things in a level at one moment, read from the
// physics world the way a player reads the screen: the Hero's box, the things thrown at
// him (deadly on layer "EnemyProjectile"; stuck ones move to "Ignored" and are harmless),
// and the walking enemies' boxes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace eng {
class Object;
class World;
}  // namespace eng

namespace bot {

struct Box {
  eng::Vec2 lo, hi;
  eng::Vec2 centre() const { return (lo + hi) * 0.5f; }
  Box moved(eng::Vec2 d) const { return {lo + d, hi + d}; }
  Box grown(float m) const { return {{lo.x - m, lo.y - m}, {hi.x + m, hi.y + m}}; }
  bool overlaps(const Box& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

// Something thrown: an arrow, rock, knife, blade or flame, falling by `gravity` units a
// second squared.
struct Danger {
  Box box;
  eng::Vec2 velocity;
  float gravity = 0;
  bool mayFall = false;  // flies straight for a moment, then falls
  bool fresh = false;    // thrown this very frame: its flight is not known yet
};

struct Walker {
  Box box;
  eng::Vec2 velocity;
};

struct Sight {
  eng::Vec2 heroAt;  // his position
  Box hero;
  std::vector<Danger> dangers;
  std::vector<Walker> walkers;

  static Sight read(eng::World& world, const eng::Object& hero);
};

}  // namespace bot
