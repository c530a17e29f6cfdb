#include "bot/level_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/world.h"

namespace bot {

namespace {

constexpr float kFar = 10000;
constexpr float kCellMargin = 0.1f;   // a cell is solid when a shape covers more than its rim
constexpr float kMaxFlight = 4.0f;    // seconds; longer falls leave the level
// How long the walking key stays held in a flight: all the way, or let go early to land
// short of the farthest place.
constexpr float kHoldTimes[] = {kMaxFlight, 0.15f, 0.3f, 0.5f, 0.8f};
constexpr float kStepOffHoldTimes[] = {kMaxFlight, 0.1f, 0.25f};
// Where in his cell he takes off, from its middle towards the way he jumps: near the edge
// for the longest jumps, further back to land short of something deadly.
constexpr float kTakeOffs[] = {-0.3f, -0.2f, -0.1f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
// Deadly shapes are kept this much wider: the shapes' skins meet before their cores do,
// and the bot takes off up to a frame's walk from where it planned.
constexpr float kDeadlyMargin = 0.08f;
constexpr float kOneWayCost = 1000;

struct Box {
  eng::Vec2 lo, hi;
};

bool overlaps(const Box& a, const Box& b) {
  return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

// Shapes that stand still: on no body or a static one, and moving platforms.
bool standsStill(const eng::Collider& c, int platformLayer) {
  const eng::Body* body = c.attachedBody();
  return !body || body->bodyType == eng::BodyType::Static ||
         (body->bodyType == eng::BodyType::Kinematic && c.object().layer() == platformLayer);
}

struct Shapes {
  std::vector<Box> solid, deadly;
  std::optional<float> exitWall;  // left side of the level's right wall, open or closed
};

Shapes readShapes(eng::World& world) {
  Shapes out;
  auto* physics = world.system<eng::PhysicsWorld>();
  if (!physics) return out;
  const eng::Layers& layers = world.layers();
  int player = layers.index("Player"), water = layers.index("Water"), trap = layers.index("Trap");
  int platform = layers.index("Platform");
  int walls[] = {layers.index("LevelSplitter"), layers.index("LevelSplitterIgnored")};
  if (player < 0) return out;
  physics->queryBox({-kFar, -kFar}, {kFar, kFar}, [&](eng::Collider& c, eng::Vec2 lo, eng::Vec2 hi) {
    int layer = c.object().layer();
    bool upright = hi.y - lo.y > hi.x - lo.x;
    if ((layer == walls[0] || layer == walls[1]) && upright && (!out.exitWall || lo.x > *out.exitWall)) out.exitWall = lo.x;
    if (layer == water || layer == trap) {
      out.deadly.push_back({lo, hi});
    } else if (!c.isTrigger && standsStill(c, platform) && layers.collide(layer, player)) {
      out.solid.push_back({lo, hi});
    }
  });
  return out;
}

}  // namespace

LevelGrid LevelGrid::read(eng::World& world, float walkSpeed) {
  Shapes shapes = readShapes(world);
  LevelGrid g;
  g.walkSpeed_ = walkSpeed;
  if (shapes.solid.empty()) return g;
  Box all = shapes.solid.front();
  for (const Box& b : shapes.solid) {
    all.lo = {std::min(all.lo.x, b.lo.x), std::min(all.lo.y, b.lo.y)};
    all.hi = {std::max(all.hi.x, b.hi.x), std::max(all.hi.y, b.hi.y)};
  }
  // Box2D keeps a skin of a hundredth of a unit round every box.
  constexpr float kSkin = 0.01f;
  g.origin_ = {all.lo.x + kSkin, all.lo.y + kSkin};
  g.width_ = int(std::ceil(all.hi.x - g.origin_.x - kCellMargin));
  g.height_ = int(std::ceil(all.hi.y - g.origin_.y - kCellMargin)) + 1;
  g.solid_.assign(size_t(g.width_) * size_t(g.height_), 0);
  g.deadly_.assign(g.solid_.size(), 0);
  for (const Box& b : shapes.solid) g.mark(g.solid_, b.lo, b.hi);
  for (const Box& b : shapes.deadly) {
    g.deadlyBoxes_.push_back({{b.lo.x - kDeadlyMargin, b.lo.y}, {b.hi.x + kDeadlyMargin, b.hi.y}});
    g.mark(g.deadly_, b.lo, b.hi);
  }
  g.exitColumn_ = shapes.exitWall ? int(std::lround(*shapes.exitWall - g.origin_.x)) - 1 : g.width_ - 1;
  return g;
}

LevelGrid LevelGrid::scan(eng::World& world, float walkSpeed) {
  LevelGrid g = read(world, walkSpeed);
  g.planMoves();
  return g;
}

// The cells a shape covers more than the rim of.
void LevelGrid::mark(std::vector<char>& cells, eng::Vec2 lo, eng::Vec2 hi) {
  int x0 = int(std::floor(lo.x + kCellMargin - origin_.x)), x1 = int(std::ceil(hi.x - kCellMargin - origin_.x));
  int y0 = int(std::floor(lo.y + kCellMargin - origin_.y)), y1 = int(std::ceil(hi.y - kCellMargin - origin_.y));
  for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) cells[index({x, y})] = 1;
}

bool LevelGrid::solid(Cell c) const {
  if (c.y >= height_) return false;
  if (!inside(c)) return true;  // the sides and the floor of the world
  return solid_[index(c)] != 0;
}

bool LevelGrid::deadly(Cell c) const { return inside(c) && deadly_[index(c)] != 0; }

bool LevelGrid::standable(Cell c) const {
  if (!inside(c) || solid(c) || c.y == 0 || !solid({c.x, c.y - 1})) return false;
  eng::Vec2 p = standPoint(c);
  return !heroTouchesDeadly(p.x, p.y);
}

Cell LevelGrid::cellAt(eng::Vec2 p) const {
  return {int(std::floor(p.x - origin_.x)), int(std::floor(p.y - origin_.y))};
}

eng::Vec2 LevelGrid::standPoint(Cell c) const { return {left(c.x) + 0.5f, bottom(c.y) + HeroShape::kFeet}; }

std::optional<Cell> LevelGrid::standingCell(eng::Vec2 position) const {
  Cell c = cellAt({position.x, position.y - HeroShape::kFeet + 0.05f});
  if (standable(c)) return c;
  // His feet may hang over the edge while his box still rests on the cell beside.
  for (int dx : {-1, 1}) {
    Cell side{c.x + dx, c.y};
    float edge = dx < 0 ? left(c.x) : left(c.x + 1);
    // The skins and the ledge's corner hold him a little beyond his half width.
    if (standable(side) && std::fabs(position.x - edge) < HeroShape::kHalfWidth + 0.1f) return side;
  }
  return std::nullopt;
}

float LevelGrid::safeX(Cell c, float x) const {
  constexpr float kInset = 0.3f;
  float lo = left(c.x) + (standable({c.x - 1, c.y}) ? 0 : kInset);
  float hi = left(c.x + 1) - (standable({c.x + 1, c.y}) ? 0 : kInset);
  return std::clamp(x, lo, hi);
}

bool LevelGrid::heroTouchesDeadly(float x, float y) const {
  Box hero{{x - HeroShape::kHalfWidth, y - HeroShape::kFeet}, {x + HeroShape::kHalfWidth, y - HeroShape::kFeet + HeroShape::kHeight}};
  for (const auto& d : deadlyBoxes_)
    if (overlaps(hero, Box{d.lo, d.hi})) return true;
  return false;
}

bool LevelGrid::heroInSolid(float x, float y) const {
  constexpr float kSkin = 0.01f;
  int x0 = int(std::floor(x - HeroShape::kHalfWidth + kSkin - origin_.x));
  int x1 = int(std::floor(x + HeroShape::kHalfWidth - kSkin - origin_.x));
  float feet = y - HeroShape::kFeet;
  int y0 = int(std::floor(feet + kSkin - origin_.y));
  int y1 = int(std::floor(feet + HeroShape::kHeight - kSkin - origin_.y));
  for (int cy = y0; cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx)
      if (solid({cx, cy})) return true;
  return false;
}

std::optional<Cell> LevelGrid::fly(eng::Vec2 start, float vy, int dir, float holdSeconds,
                                   std::vector<eng::Vec2>* path) const {
  float x = start.x, y = start.y;
  if (heroInSolid(x, y) || heroTouchesDeadly(x, y)) return std::nullopt;
  for (float t = 0; t < kMaxFlight; t += HeroShape::kStep) {
    if (path) path->push_back({x, y});
    vy += HeroShape::kGravity * HeroShape::kStep;
    float vx = t < holdSeconds ? dir * walkSpeed_ : 0;
    float nx = x + vx * HeroShape::kStep;
    if (!heroInSolid(nx, y)) x = nx;  // against a wall he slides along it
    float ny = y + vy * HeroShape::kStep;
    if (heroInSolid(x, ny)) {
      if (vy > 0) {
        vy = 0;  // bumped his head
        continue;
      }
      // Landed: his feet on the top of the cell below.
      float floorTop = bottom(cellAt({x, ny - HeroShape::kFeet}).y + 1);
      y = floorTop + HeroShape::kFeet;
      if (heroTouchesDeadly(x, y)) return std::nullopt;
      return standingCell({x, y});
    }
    y = ny;
    if (heroTouchesDeadly(x, y) || y < origin_.y) return std::nullopt;
  }
  return std::nullopt;
}

std::vector<Move> LevelGrid::movesOutOf(Cell from) const {
  std::vector<Move> out;
  auto add = [&](Move m) {
    if (m.to == from) return;
    for (Move& o : out)
      if (o.to == m.to) {
        if (m.cost < o.cost) o = m;
        return;
      }
    out.push_back(m);
  };
  eng::Vec2 p = standPoint(from);
  for (int dir : {-1, 1}) {
    Cell next{from.x + dir, from.y};
    if (standable(next) && !heroTouchesDeadly(p.x + dir * 0.5f, p.y)) add(Move{.to = next, .dir = dir});
    for (float hold : kHoldTimes)
      for (float offset : kTakeOffs) {
        float takeOff = p.x + dir * offset;
        if (auto to = fly({takeOff, p.y}, HeroShape::kJumpSpeed, dir, hold))
          add(Move{*to, dir, true, true, takeOff, hold, 2.0f + std::fabs(float(to->x - from.x))});
      }
    if (!standable(next) && !solid(next)) {
      float edge = p.x + dir * (0.5f + HeroShape::kHalfWidth + 0.12f);
      for (float hold : kStepOffHoldTimes)
        if (auto to = fly({edge, p.y}, 0, dir, hold))
          add(Move{*to, dir, true, false, edge, hold, 1.5f + std::fabs(float(to->x - from.x))});
    }
  }
  return out;
}

void LevelGrid::planMoves() {
  moves_.assign(solid_.size(), {});
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (standable({x, y})) moves_[index({x, y})] = movesOutOf({x, y});
  dropDeadEnds();
}

std::vector<char> LevelGrid::reachableFrom(Cell from) const {
  std::vector<char> seen(solid_.size(), 0);
  std::vector<size_t> todo{index(from)};
  seen[index(from)] = 1;
  while (!todo.empty()) {
    size_t i = todo.back();
    todo.pop_back();
    for (const Move& m : moves_[i])
      if (!seen[index(m.to)]) {
        seen[index(m.to)] = 1;
        todo.push_back(index(m.to));
      }
  }
  return seen;
}

// A move down into a place from which he can neither climb back nor reach the way out
// (the cells before the right wall, which opens once the level is cleared) would leave
// him stuck there for good: such moves are never made.
void LevelGrid::dropDeadEnds() {
  // What each standing place reaches, worked out once for both questions below.
  std::vector<std::vector<char>> reach(solid_.size());
  std::vector<char> exits(solid_.size(), 0);
  for (size_t i = 0; i < solid_.size(); ++i) {
    Cell c{int(i % size_t(width_)), int(i / size_t(width_))};
    if (!standable(c)) continue;
    reach[i] = reachableFrom(c);
    for (int y = 0; y < height_; ++y)
      if (reach[i][index({exitColumn_, y})] && standable({exitColumn_, y})) exits[i] = 1;
  }
  for (size_t i = 0; i < solid_.size(); ++i) {
    auto& ms = moves_[i];
    for (Move& m : ms) m.oneWay = !reach[index(m.to)][i];
    std::erase_if(ms, [&](const Move& m) { return m.oneWay && !exits[index(m.to)] && exits[i]; });
    // A way down that does not lead back is taken last, when nothing is left behind.
    for (Move& m : ms)
      if (m.oneWay) m.cost += kOneWayCost;
  }
}

const std::vector<Move>& LevelGrid::moves(Cell from) const {
  static const std::vector<Move> none;
  return inside(from) ? moves_[index(from)] : none;
}

std::optional<Move> LevelGrid::firstMove(Cell from, const std::function<bool(Cell)>& goal, float* cost) const {
  if (!inside(from)) return std::nullopt;
  if (cost) *cost = 0;
  if (goal(from)) return Move{.to = from, .cost = 0};
  std::vector<float> dist(solid_.size(), std::numeric_limits<float>::infinity());
  std::vector<Move> first(solid_.size());
  using Entry = std::pair<float, size_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  dist[index(from)] = 0;
  open.push({0.0f, index(from)});
  while (!open.empty()) {
    auto [d, i] = open.top();
    open.pop();
    if (d > dist[i]) continue;
    Cell c{int(i % size_t(width_)), int(i / size_t(width_))};
    if (i != index(from) && goal(c)) {
      if (cost) *cost = d;
      return first[i];
    }
    for (const Move& m : moves_[i]) {
      size_t j = index(m.to);
      float nd = d + m.cost;
      if (nd < dist[j]) {
        dist[j] = nd;
        first[j] = i == index(from) ? m : first[i];
        open.push({nd, j});
      }
    }
  }
  return std::nullopt;
}

}  // namespace bot
