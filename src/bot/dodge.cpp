#include "bot/dodge.h"

#include <algorithm>
#include <cmath>

namespace bot {

namespace {

constexpr float kSoon = 0.6f;          // seconds ahead a thrown thing makes him move
constexpr float kAhead = 1.3f;         // seconds ahead a jump is tried (a whole jump)
constexpr float kAheadOnFoot = 2.0f;   // ... and a way on foot: something faster catches up
constexpr float kTick = 0.02f;
constexpr float kMargin = 0.06f;       // the shapes' skins, and a frame's late reaction
constexpr float kFallingGravity = -9.81f * 0.4f;  // a thrown thing past its straight start
constexpr float kFreshNear = 5;        // a throw just made this near: he does not take off
constexpr int kStepsBack = 5;          // cells of floor he may walk along to get away

// Where he is, relative to now, `t` seconds into a way out.
struct Way {
  Escape how;
  float loX, hiX;  // how far he may walk along his floor
  float speed;
  const std::vector<eng::Vec2>* jump;  // his jump as the grid flies it (a low ceiling cuts it short)
  eng::Vec2 offset(float t) const {
    if (how == Escape::WalkLeft) return {std::max(-speed * t, loX), 0};
    if (how == Escape::WalkRight) return {std::min(speed * t, hiX), 0};
    if (how != Escape::Jump || jump->empty()) return {0, 0};
    size_t step = std::min(jump->size() - 1, size_t(t / HeroShape::kStep));
    return (*jump)[step] - jump->front();
  }
};

Box dangerAt(const Danger& d, float t, float gravity) {
  return d.box.moved({d.velocity.x * t, d.velocity.y * t + 0.5f * gravity * t * t}).grown(kMargin);
}

bool reaches(const Danger& d, const Box& hero, float t) {
  if (d.fresh) return false;  // not launched yet: next frame tells where it goes
  if (dangerAt(d, t, d.gravity).overlaps(hero)) return true;
  return d.mayFall && dangerAt(d, t, kFallingGravity).overlaps(hero);
}

// The first moment a thrown thing (and, with `walkers`, a walking enemy, in the first
// moment) touches him on this way, or nothing within `seconds`.
std::optional<float> firstTouch(const Sight& s, const Way& way, float seconds, bool walkers) {
  for (float t = 0; t <= seconds; t += kTick) {
    Box hero = s.hero.moved(way.offset(t));
    for (const Danger& d : s.dangers)
      if (reaches(d, hero, t)) return t;
    if (!walkers || t > kSoon) continue;  // walking enemies he shoots once out of harm's way
    for (const Walker& w : s.walkers)
      if (w.box.moved({w.velocity.x * t, 0}).grown(kMargin).overlaps(hero)) return t;
  }
  return std::nullopt;
}

// How far left (negative) and right he can walk along his floor from where he stands.
std::pair<float, float> walkRoom(const LevelGrid& grid, eng::Vec2 me) {
  std::optional<Cell> here = grid.standingCell(me);
  if (!here) return {0, 0};
  auto reach = [&](int dir) {
    Cell c = *here;
    for (int i = 0; i < kStepsBack && grid.standable({c.x + dir, c.y}); ++i) c.x += dir;
    return grid.safeX(c, me.x + dir * 100.0f) - me.x;
  };
  return {std::min(0.0f, reach(-1)), std::max(0.0f, reach(1))};
}

// Where the nearest thrown thing is along his floor.
float nearest(const Sight& s) {
  float me = s.hero.centre().x, best = me + 1000;
  for (const Danger& d : s.dangers)
    if (std::fabs(d.box.centre().x - me) < std::fabs(best - me)) best = d.box.centre().x;
  return best;
}

}  // namespace

bool reachedOnTheWay(const Sight& sight, const std::vector<eng::Vec2>& path) {
  for (const Danger& d : sight.dangers)
    if (d.fresh && eng::distance(d.box.centre(), sight.hero.centre()) < kFreshNear) return true;
  for (size_t i = 0; i < path.size(); ++i) {
    Box hero = sight.hero.moved(path[i] - path.front());
    for (const Danger& d : sight.dangers)
      if (reaches(d, hero, float(i) * HeroShape::kStep)) return true;
  }
  return false;
}

std::optional<Escape> escapeFrom(const Sight& sight, const LevelGrid& grid, float walkSpeed, int walking) {
  if (sight.dangers.empty()) return std::nullopt;
  auto [lo, hi] = walkRoom(grid, sight.heroAt);
  std::vector<eng::Vec2> jump;
  grid.fly(sight.heroAt, HeroShape::kJumpSpeed, 0, 0, &jump);
  auto way = [&](Escape how) { return Way{how, lo, hi, walkSpeed, &jump}; };
  Escape now = walking < 0 ? Escape::WalkLeft : walking > 0 ? Escape::WalkRight : Escape::Stand;
  if (!firstTouch(sight, way(now), kSoon, false)) return std::nullopt;
  bool fromLeft = nearest(sight) < sight.hero.centre().x;
  Escape away = fromLeft ? Escape::WalkRight : Escape::WalkLeft, towards = fromLeft ? Escape::WalkLeft : Escape::WalkRight;
  std::optional<Escape> best;
  float latest = -1;
  for (Escape how : {Escape::Stand, away, Escape::Jump, towards}) {
    std::optional<float> touch = firstTouch(sight, way(how), how == Escape::Jump ? kAhead : kAheadOnFoot, true);
    if (!touch) return how;
    if (*touch > latest) {
      latest = *touch;
      best = how;
    }
  }
  return best;
}

}  // namespace bot
