// What the player bot sees of a level: a grid of one-unit cells read from the physics
// world (what the Hero stands on or bumps into, and what kills him), the places he can
// stand, and the moves between them: walking to the next cell, jumping or stepping off an
// edge, each flight tried out beforehand on the grid with the Hero's own speeds and box.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/math.h"

namespace eng {
class World;
}

namespace bot {

// The Hero as the planner moves him; the same numbers as his template and controller.
struct HeroShape {
  static constexpr float kHalfWidth = 0.25f;
  static constexpr float kFeet = 0.75f;    // below his position
  static constexpr float kHeight = 0.9f;   // his box, from his feet up
  static constexpr float kJumpSpeed = 5.5f;
  static constexpr float kGravity = -9.81f * 0.9f;
  static constexpr float kStep = 0.02f;    // one physics step
};

struct Cell {
  int x = 0;
  int y = 0;  // rows count upwards
  bool operator==(const Cell&) const = default;
};

// A move from one standing place to another. Walking takes one cell; a flight starts from
// `takeOffX` (the Hero's x) going `dir`, with a jump or by stepping off, the walking key
// held for `holdSeconds` of it.
struct Move {
  Cell to;
  int dir = 0;
  bool flight = false;
  bool jump = false;
  float takeOffX = 0;
  float holdSeconds = 0;
  float cost = 1;
  bool oneWay = false;  // no way leads back
};

class LevelGrid {
 public:
  // Reads the level's cells from the physics world around the static ground; empty when
  // the scene has none. Its moves are not worked out yet (see planMoves).
  static LevelGrid read(eng::World& world, float walkSpeed);
  // Reads the level and works out its moves, the flights tried at the Hero's walking
  // speed (a potion changes it).
  static LevelGrid scan(eng::World& world, float walkSpeed);
  void planMoves();

  bool empty() const { return width_ == 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool solid(Cell c) const;
  bool deadly(Cell c) const;
  // A free, harmless cell with something solid under it.
  bool standable(Cell c) const;

  Cell cellAt(eng::Vec2 p) const;
  float left(int x) const { return origin_.x + x; }
  float bottom(int y) const { return origin_.y + y; }
  // Where the Hero's position is when he stands on the cell's floor, at its middle.
  eng::Vec2 standPoint(Cell c) const;
  // The standing place under a Hero at `position` (his feet may be over the edge).
  std::optional<Cell> standingCell(eng::Vec2 position) const;

  // The nearest x to `x` where the Hero standing on `c` is held up and safe: he may go
  // to its edge only where the next cell is a standing place too.
  float safeX(Cell c, float x) const;
  // Every move out of a standing place (worked out once, when the grid is read).
  const std::vector<Move>& moves(Cell from) const;
  // The cheapest way from `from` to any standing place that `goal` accepts: the first
  // move to make, or nothing when none can be reached. A goal met where he stands gives
  // a move of no direction to that place. `cost`, when given, receives the way's cost.
  std::optional<Move> firstMove(Cell from, const std::function<bool(Cell)>& goal, float* cost = nullptr) const;
  // Same cells, same deadly places: the moves still hold.
  bool sameLayout(const LevelGrid& o) const {
    return walkSpeed_ == o.walkSpeed_ && solid_ == o.solid_ && deadly_ == o.deadly_;
  }
  // Simulates a flight from `start` (the Hero's position): vertical speed `vy`, walking
  // `dir` for `holdSeconds`. The standing place he lands on, or nothing when he lands
  // nowhere, touches something deadly or leaves the grid.
  // With `path`, his position at every physics step of the flight is added to it.
  std::optional<Cell> fly(eng::Vec2 start, float vy, int dir, float holdSeconds,
                          std::vector<eng::Vec2>* path = nullptr) const;

 private:
  struct DeadlyBox {
    eng::Vec2 lo, hi;
  };
  void mark(std::vector<char>& cells, eng::Vec2 lo, eng::Vec2 hi);
  void dropDeadEnds();
  std::vector<char> reachableFrom(Cell from) const;
  bool heroTouchesDeadly(float x, float y) const;
  bool heroInSolid(float x, float y) const;
  std::vector<Move> movesOutOf(Cell from) const;
  size_t index(Cell c) const { return size_t(c.y) * size_t(width_) + size_t(c.x); }
  bool inside(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < height_; }

  int width_ = 0;
  int height_ = 0;
  float walkSpeed_ = 3;
  int exitColumn_ = 0;         // the last column inside the right wall
  eng::Vec2 origin_;           // world position of cell (0, 0)'s lower left corner
  std::vector<char> solid_;
  std::vector<char> deadly_;
  std::vector<DeadlyBox> deadlyBoxes_;
  std::vector<std::vector<Move>> moves_;
};

}  // namespace bot
