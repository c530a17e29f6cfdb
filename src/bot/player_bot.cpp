#include "bot/player_bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "bot/dodge.h"
#include "bot/sleepers.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "shared/variables.h"

namespace bot {

namespace {

constexpr double kScanInterval = 0.5;   // seconds between two readings of the level's shapes
constexpr float kSameFloor = 0.6f;      // heights this close stand on the same floor
// A fired bubble flies 6 units a second for 0.4 s (0.65 with the long-shot potion) before
// it grows too big to trap anyone: he shoots from no further than that.
constexpr float kShotReach = 2.5f;
constexpr float kKeepAway = 1.2f;       // ... and from no nearer than this, if he can choose
constexpr float kBubbleReach = 2.25f;   // a trapped enemy this far above his feet is popped by a jump
constexpr float kUnder = 0.35f;         // ... when he stands this close under it
constexpr float kTakeOffSlack = 0.06f;  // more than a frame's walk, so the take-off is never missed
constexpr int kFireEvery = 12;          // frames between two presses of the fire key
constexpr double kGiveUpAfter = 12;     // seconds on one target without getting it
constexpr double kLeaveAlone = 8;       // ... then it is left alone this long
constexpr double kGiveUpOnDrop = 5;     // a coin or potion is not worth longer
constexpr float kDropReach = 0.6f;
constexpr double kStuckAfter = 0.5;     // seconds of walking without moving
constexpr int kSteadyFrames = 3;
constexpr float kMaxHold = 4;             // a key held through a whole flight
constexpr float kLandingClearance = 1.8f;  // no walking enemy this near where he lands
constexpr float kFlightTime = 1.0f;        // ... now or when he lands, about this much later
constexpr float kFallsOnHim = 4;          // ... nor under one in the air this far above
constexpr float kTooClose = 1.0f;          // an enemy this near: he steps back
constexpr float kLevelShot = 0.3f;         // in the air, a bubble at this height difference hits
constexpr double kLongestWait = 6;         // ... unless he has waited this long
constexpr double kKeepEscaping = 0.3;      // seconds he keeps stepping out of the way
constexpr float kWakeFrom = 2.3f;          // a skeleton in the ground rises with him this near
constexpr double kSinkingBack = 0.6;       // seconds a skeleton is out of sight between two risings
constexpr float kRisingClear = 4;          // he waits this far from a skeleton climbing out
constexpr float kOnThePlace = 0.15f;       // he stands this near the place that wakes a skeleton

// The kinds that throw what they throw the way they walk.
const char* const kThrowers[] = {"Goblin1Controller", "Zombie3EnemyController", "Barbarian3EnemyController"};
const char* const kDrops[] = {"BronzeCoin", "SilverCoin", "GoldCoin", "HastePotion", "SpeedPotion", "LongShotPotion"};

uint64_t idOf(const eng::Object& o) { return (uint64_t(o.handle().index) << 32) | o.handle().generation; }

bool playerMaySteer() {
  using P = Variables::Player;
  using UI = Variables::UI;
  return P::ControlsEnabled && P::ActionsEnabled && !UI::IsGamePaused && !UI::IsMarketOpen && !UI::IsExitScreenOpen;
}

bool levelCleared() {
  auto it = Variables::Levels::LevelEnemies.find(Variables::Levels::CurrentLevel);
  return it != Variables::Levels::LevelEnemies.end() && it->second == 0;
}

bool onGround(const eng::Object& hero) {
  const eng::Body* body = hero.get<eng::Body>();
  return body && body->velocity().y == 0;
}

bool facingRight(const eng::Object& hero) { return hero.rotation().y == 0; }

// The walking enemies, that a bubble can still trap.
std::vector<eng::Object*> walkingEnemies(eng::World& world) {
  std::vector<eng::Object*> out;
  for (eng::Object* parent : world.findAllWithTag("EnemyParent"))
    if (eng::Object* enemy = parent->find("Enemy"); enemy && enemy->activeInHierarchy()) out.push_back(enemy);
  return out;
}

}  // namespace

PlayerBot& installPlayerBot(eng::World& world) { return world.addSystem(std::make_unique<PlayerBot>()); }

void PlayerBot::endFrame(eng::World& world) {
  ++frame_;
  eng::Object* hero = world.find("Player");
  if (noteScene(world)) {
    startAfresh();
  } else if (hero && hero->handle() != heroHandle_) {
    startAfresh();  // the level loaded again after a death
  }
  if (hero) heroHandle_ = hero->handle();
  bool alive = hero && hero->activeInHierarchy();
  sawHero_ = sawHero_ || alive;
  if (heroWasAlive_ && !alive) ++deaths_;
  heroWasAlive_ = alive;
  if (!alive || !playerMaySteer()) {
    flight_.reset();
    return stand(world);
  }
  groundedFrames_ = onGround(*hero) ? groundedFrames_ + 1 : 0;
  refreshGrid(world);
  if (grid_.empty()) return stand(world);
  decide(world, *hero);
}

bool PlayerBot::noteScene(const eng::World& world) {
  if (world.sceneName() == scene_) return false;
  if (!scene_.empty() && sawHero_) played_.push_back({scene_, world.time.time - sceneStart_, deaths_});
  scene_ = world.sceneName();
  sceneStart_ = world.time.time;
  deaths_ = 0;
  sawHero_ = false;
  heroWasAlive_ = false;
  return true;
}

void PlayerBot::startAfresh() {
  grid_ = LevelGrid();
  flight_.reset();
  givenUp_.clear();
  risingSeen_.clear();
  risingSpots_.clear();
  waitingSince_ = -1;  // a wait of the last attempt is not one of this
  groundedFrames_ = 0;
  targetId_ = 0;
  nextScan_ = 0;
}

nlohmann::json PlayerBot::report() const {
  nlohmann::json played = nlohmann::json::array();
  for (const Played& p : played_) played.push_back({{"scene", p.scene}, {"seconds", p.seconds}, {"deaths", p.deaths}});
  return {{"played", played}, {"scene", scene_}, {"deaths", deaths_}};
}

// Standing for a few frames, not only touching the ground for one while leaving an edge.
bool PlayerBot::grounded() const { return groundedFrames_ >= kSteadyFrames; }

void PlayerBot::refreshGrid(eng::World& world) {
  if (world.time.time < nextScan_ && !grid_.empty()) return;
  nextScan_ = world.time.time + kScanInterval;
  LevelGrid fresh = LevelGrid::read(world, Variables::Player::MoveSpeed);
  // The moves are worked out again only when the level's shapes changed (a wall opened,
  // a bridge fell, a potion changed his speed).
  if (!grid_.empty() && grid_.sameLayout(fresh)) return;
  fresh.planMoves();
  grid_ = std::move(fresh);
}

void PlayerBot::decide(eng::World& world, eng::Object& hero) {
  watchRisings(world);
  sight_ = Sight::read(world, hero);
  if (flight_) return flyOn(world);
  if (grounded() && dodge(world)) return;
  if (defend(world, hero)) return;
  eng::Vec2 me = hero.position().xy();
  std::optional<Cell> from = grid_.standingCell(me);
  if (!grounded()) {  // in the air: a shot at an enemy at his height, then the landing
    shootInTheAir(world, hero);
    return stand(world);
  }
  if (stuck(world, me)) {
    if (risingNear(me, kRisingClear)) return stand(world);  // it climbs out where he would land
    return jumpOn(world);
  }
  if (!from) return stepOffOddGround(world, me);
  std::optional<Target> target = chooseTarget(world, me, *from);
  if (!target) {
    return stand(world);
  }
  watchProgress(world, *target);
  pursue(world, hero, *target, *from);
}

// Something thrown at him: he steps out of its way or jumps straight up over it.
bool PlayerBot::dodge(eng::World& world) {
  int walking = !held_ ? 0 : *held_ == eng::Key::D ? 1 : -1;
  std::optional<Escape> how = escapeFrom(sight_, grid_, Variables::Player::MoveSpeed, walking);
  // Out of the way, he keeps going a moment rather than turning straight back into it.
  if (!how) return walking != 0 && world.time.time < escapingUntil_;
  escapingUntil_ = world.time.time + kKeepEscaping;
  switch (*how) {
    case Escape::Jump:
      stand(world);
      tap(world, eng::Key::Space);
      flight_ = Flight{Move{.flight = true, .jump = true}, world.time.time, 0};
      break;
    case Escape::WalkLeft: walk(world, eng::Key::A); break;
    case Escape::WalkRight: walk(world, eng::Key::D); break;
    case Escape::Stand: stand(world); break;
  }
  return true;
}

// Something thrown that would meet him in the flight if he took off now.
bool PlayerBot::thrownOnTheWay(const eng::Object& hero, const Move& m) const {
  if (sight_.dangers.empty()) return false;
  std::vector<eng::Vec2> path;
  grid_.fly({m.takeOffX, hero.position().y}, m.jump ? HeroShape::kJumpSpeed : 0, m.dir, m.holdSeconds, &path);
  return reachedOnTheWay(sight_, path);
}

// A jump straight up, not into something thrown: he waits for it to fly past.
void PlayerBot::jumpUp(eng::World& world, const eng::Object& hero) {
  if (!thrownOnTheWay(hero, Move{.jump = true, .takeOffX = hero.position().x})) tap(world, eng::Key::Space);
}

// A walking enemy close on his own floor is shot before anything else.
bool PlayerBot::defend(eng::World& world, eng::Object& hero) {
  if (clearRisingSpot(world, hero)) return true;
  eng::Vec2 me = hero.position().xy();
  for (eng::Object* enemy : walkingEnemies(world)) {
    eng::Vec2 p = enemy->position().xy();
    float dx = p.x - me.x;
    if (std::fabs(p.y - me.y) >= kSameFloor || std::fabs(dx) >= kShotReach) continue;
    if (std::fabs(dx) < kTooClose && backAway(world, hero, dx)) return true;
    aimAndFire(world, hero, dx);
    return true;
  }
  return waitForRising(world, hero);
}

std::optional<PlayerBot::Target> PlayerBot::chooseTarget(eng::World& world, eng::Vec2 me, Cell from) {
  double now = world.time.time;
  std::vector<Target> bubbles, enemies, drops;
  for (eng::Object* b : world.findAllWithTag("EnemyBubble")) bubbles.push_back({Target::Bubble, b->position().xy(), idOf(*b)});
  for (eng::Object* e : walkingEnemies(world)) enemies.push_back({Target::Enemy, e->position().xy(), idOf(*e)});
  std::vector<Target> foes = bubbles;
  foes.insert(foes.end(), enemies.begin(), enemies.end());
  float bestDistance = 0;  // of the last pick
  auto pick = [&](const std::vector<Target>& candidates) -> std::optional<Target> {
    std::optional<Target> best;
    for (const Target& t : candidates) {
      float d = 0;
      if (blocked(t.id, now)) continue;
      std::optional<Move> m = grid_.firstMove(from, goalFor(t), &d);
      if (!m || (m->oneWay && strands(from, m->to, foes, t.id))) continue;
      d += eng::distance(t.at, me) * 0.01f;  // of two as far, the nearer
      if (!best || d < bestDistance) {
        best = t;
        best->first = *m;
        bestDistance = d;
      }
    }
    return best;
  };
  std::vector<Target> sleepers;
  for (const Sleeper& s : readSleepers(world)) sleepers.push_back({Target::Sleeper, s.at, 0, {}, s.wakesAtX});
  if (auto t = pick(bubbles)) return t;
  if (auto t = pick(enemies)) {
    // A skeleton waiting in the ground on his way to it would climb out beside him as he
    // passes: he wakes it first, from where it climbs out clear of him.
    std::vector<Target> onTheWay;
    for (const Target& s : sleepers)
      if ((s.at.x - me.x) * (t->at.x - me.x) > 0 && std::fabs(s.at.x - me.x) < std::fabs(t->at.x - me.x)) onTheWay.push_back(s);
    if (auto s = pick(onTheWay)) return s;
    return t;
  }
  for (const char* tag : kDrops)
    for (eng::Object* d : world.findAllWithTag(tag)) drops.push_back({Target::Drop, d->position().xy(), idOf(*d)});
  if (auto t = pick(drops)) return t;
  if (auto t = pick(sleepers)) return t;
  if (levelCleared()) {
    Target exit{Target::Exit, {}, 0};
    if (auto m = grid_.firstMove(from, goalFor(exit))) {
      exit.first = *m;
      return exit;
    }
  }
  return std::nullopt;
}

// A skeleton climbing out will sink back and climb out again a step further on: he
// keeps off the place where it will, and does not land there.
void PlayerBot::watchRisings(eng::World& world) {
  std::vector<RisingPlace> places = risingPlaces(world);
  // Once it has climbed out again (or walks, is trapped, is gone) it is met as any enemy.
  std::erase_if(risingSeen_, [&](const auto& seen) {
    return std::none_of(places.begin(), places.end(), [&](const RisingPlace& p) { return p.secondOf == seen.first; });
  });
  risingSpots_.clear();
  double now = world.time.time;
  for (const RisingPlace& p : places) {
    if (!p.secondOf) {
      risingSpots_.push_back(p.at);
      continue;
    }
    if (p.firstRisingNow) risingSeen_[p.secondOf] = now;
    // It sinks back and is out of sight a moment before it climbs out again.
    if (auto seen = risingSeen_.find(p.secondOf); seen != risingSeen_.end() && now - seen->second <= kSinkingBack)
      risingSpots_.push_back(p.at);
  }
}

std::optional<eng::Vec2> PlayerBot::risingNear(eng::Vec2 at, float within) const {
  for (eng::Vec2 spot : risingSpots_)
    if (std::fabs(at.y - spot.y) < kSameFloor && std::fabs(at.x - spot.x) < within) return spot;
  return std::nullopt;
}

bool PlayerBot::clearRisingSpot(eng::World& world, eng::Object& hero) {
  eng::Vec2 me = hero.position().xy();
  std::optional<eng::Vec2> spot = risingNear(me, kWakeFrom - 0.6f);
  return spot && backAway(world, hero, spot->x - me.x);
}

// Near a skeleton climbing out he waits, facing it, for it to walk: then he traps it.
bool PlayerBot::waitForRising(eng::World& world, eng::Object& hero) {
  eng::Vec2 me = hero.position().xy();
  std::optional<eng::Vec2> spot = risingNear(me, kRisingClear);
  if (!spot) return false;
  stand(world);
  if (facingRight(hero) != (spot->x > me.x)) tap(world, spot->x > me.x ? eng::Key::D : eng::Key::A);
  return true;
}

// A way down that does not lead back must not leave an enemy behind that he could reach
// from here and could not reach from there.
bool PlayerBot::strands(Cell from, Cell to, const std::vector<Target>& foes, uint64_t chasing) const {
  for (const Target& foe : foes) {
    if (foe.id == chasing) continue;
    auto goal = goalFor(foe);
    if (grid_.firstMove(from, goal) && !grid_.firstMove(to, goal)) return true;
  }
  return false;
}

std::function<bool(Cell)> PlayerBot::goalFor(const Target& t) const {
  const LevelGrid* g = &grid_;
  switch (t.kind) {
    case Target::Bubble:
      return [g, at = t.at](Cell c) {
        eng::Vec2 p = g->standPoint(c);
        float above = at.y - p.y;
        return std::fabs(p.x - at.x) < kUnder + 0.5f && above > -0.5f && above < kBubbleReach;
      };
    case Target::Enemy:
      // On its floor, or one below with room to jump and shoot at the top of the jump.
      return [g, at = t.at](Cell c) {
        eng::Vec2 p = g->standPoint(c);
        float dx = std::fabs(p.x - at.x), above = at.y - p.y;
        if (dx <= kKeepAway || dx >= kShotReach - 0.2f) return false;
        if (std::fabs(above) < kSameFloor) return true;
        return std::fabs(above - 1) < kSameFloor && !g->solid({c.x, c.y + 1}) && !g->solid({c.x, c.y + 2});
      };
    case Target::Drop:
      return [g, at = t.at](Cell c) {
        eng::Vec2 p = g->standPoint(c);
        return std::fabs(p.x - at.x) < kDropReach + 0.5f && at.y - p.y > -1.0f && at.y - p.y < 1.2f;
      };
    case Target::Sleeper:
      // Near enough on its floor to wake it, not so near that it rises on him; or at the
      // place that wakes it.
      return [g, at = t.at, x = t.wakesAtX](Cell c) {
        eng::Vec2 p = g->standPoint(c);
        if (x) return g->cellAt({*x, p.y}) == c;
        float dx = std::fabs(p.x - at.x);
        return dx > kWakeFrom - 0.6f && dx < kWakeFrom && std::fabs(at.y - p.y) < kSameFloor + 0.3f;
      };
    case Target::Exit:
      return [g](Cell c) { return c.x >= g->width() - 2; };
  }
  return [](Cell) { return false; };
}

void PlayerBot::pursue(eng::World& world, eng::Object& hero, const Target& t, Cell from) {
  if (t.first.to == from) return act(world, hero, t);
  follow(world, hero, t.first);
}

// At the target: what a player does there.
void PlayerBot::act(eng::World& world, eng::Object& hero, const Target& t) {
  eng::Vec2 me = hero.position().xy();
  std::optional<Cell> here = grid_.standingCell(me);
  float dx = (here ? grid_.safeX(*here, t.at.x) : t.at.x) - me.x;
  switch (t.kind) {
    case Target::Bubble:
      if (std::fabs(dx) > kUnder) return walk(world, dx > 0 ? eng::Key::D : eng::Key::A);
      stand(world);
      if (grounded()) jumpUp(world, hero);
      return;
    case Target::Enemy:
      if (t.at.y - me.y > kSameFloor) {
        // What it throws flies at the height of his jump: he jumps at it when it has
        // turned its back on him.
        if (throwsAtHim(world, t, me)) return stand(world);
        return jumpToShoot(world, hero, t.at.x - me.x);
      }
      return aimAndFire(world, hero, t.at.x - me.x);
    case Target::Drop:
      if (std::fabs(dx) > 0.06f) return walk(world, dx > 0 ? eng::Key::D : eng::Key::A);
      stand(world);
      if (t.at.y > hero.position().y + 0.5f && grounded()) jumpUp(world, hero);
      return;
    case Target::Sleeper:
      if (t.wakesAtX && std::fabs(*t.wakesAtX - me.x) > kOnThePlace)
        return walk(world, *t.wakesAtX > me.x ? eng::Key::D : eng::Key::A);
      stand(world);  // facing it, he lets it rise and come
      if (facingRight(hero) != (t.at.x > me.x)) tap(world, t.at.x > me.x ? eng::Key::D : eng::Key::A);
      return;
    case Target::Exit:
      return walk(world, eng::Key::D);
  }
}

void PlayerBot::follow(eng::World& world, eng::Object& hero, const Move& m) {
  eng::Key key = m.dir > 0 ? eng::Key::D : eng::Key::A;
  if (!m.flight) return walk(world, key);
  // He never lands beside a walking enemy, nor flies into something thrown: he waits for
  // it to walk on or fly past.
  if (enemyNear(world, grid_.standPoint(m.to)) || thrownOnTheWay(hero, m) || risingNear(grid_.standPoint(m.to), kWakeFrom)) {
    // The wait is for this landing: one begun for another (then left for another
    // target) does not count, or he would jump straight in beside the enemy.
    if (waitingSince_ < 0 || waitingFor_ != m.to) {
      waitingSince_ = world.time.time;
      waitingFor_ = m.to;
    }
    if (world.time.time - waitingSince_ < kLongestWait) return stand(world);
  }
  waitingSince_ = -1;
  float dx = m.takeOffX - hero.position().x;
  if (std::fabs(dx) > kTakeOffSlack) return walk(world, dx > 0 ? eng::Key::D : eng::Key::A);
  walk(world, key);
  if (m.jump) tap(world, eng::Key::Space);
  flight_ = Flight{m, world.time.time, 0};
}

// An enemy almost upon him: a step back, if the ground behind him holds, gives his next
// bubble room to catch it.
bool PlayerBot::backAway(eng::World& world, eng::Object& hero, float dx) {
  std::optional<Cell> here = grid_.standingCell(hero.position().xy());
  if (!here) return false;
  int away = dx > 0 ? -1 : 1;
  float x = hero.position().x + away * 0.3f;
  if (grid_.safeX(*here, x) != x && !grid_.standable({here->x + away, here->y})) return false;
  walk(world, away > 0 ? eng::Key::D : eng::Key::A);
  return true;
}

// An enemy that throws things the way it goes, going his way.
bool PlayerBot::throwsAtHim(eng::World& world, const Target& t, eng::Vec2 me) const {
  for (eng::Object* enemy : walkingEnemies(world)) {
    if (idOf(*enemy) != t.id) continue;
    bool thrower = false;
    for (const char* kind : kThrowers) thrower = thrower || enemy->componentByType(kind);
    bool facesRight = enemy->rotation().y != 0;
    return thrower && facesRight == (me.x > t.at.x);
  }
  return false;
}

// An enemy one floor up: facing it, he jumps straight up; the shot goes at the top.
void PlayerBot::jumpToShoot(eng::World& world, eng::Object& hero, float dx) {
  stand(world);
  if (facingRight(hero) != (dx > 0)) return tap(world, dx > 0 ? eng::Key::D : eng::Key::A);
  jumpUp(world, hero);
}

void PlayerBot::shootInTheAir(eng::World& world, eng::Object& hero) {
  eng::Vec2 me = hero.position().xy();
  for (eng::Object* enemy : walkingEnemies(world)) {
    eng::Vec2 p = enemy->position().xy();
    float dx = p.x - me.x;
    if (std::fabs(p.y - me.y) < kLevelShot && std::fabs(dx) < kShotReach && facingRight(hero) == (dx > 0) &&
        frame_ - lastFireFrame_ >= kFireEvery) {
      tap(world, eng::Key::E);
      lastFireFrame_ = frame_;
      return;
    }
  }
}

// A walking enemy on the floor of `at`, there now or by the time he lands there, or one in
// the air over it.
bool PlayerBot::enemyNear(eng::World& world, eng::Vec2 at) const {
  for (eng::Object* enemy : walkingEnemies(world)) {
    eng::Vec2 p = enemy->position().xy();
    const eng::Body* body = enemy->get<eng::Body>();
    if (!body && enemy->parent()) body = enemy->parent()->get<eng::Body>();
    // One in the air over it (a jumping vampire) comes down there too.
    bool comesDown = body && body->velocity().y != 0 && p.y > at.y && p.y - at.y < kFallsOnHim;
    if (std::fabs(p.y - at.y) >= kSameFloor && !comesDown) continue;
    float later = p.x + (body ? body->velocity().x : 0) * kFlightTime;
    if (std::fabs(p.x - at.x) < kLandingClearance || std::fabs(later - at.x) < kLandingClearance) return true;
  }
  return false;
}

void PlayerBot::flyOn(eng::World& world) {
  Flight& f = *flight_;
  ++f.frames;
  if (world.time.time - f.startedAt >= f.move.holdSeconds) stand(world);
  // Landed (some frames after the take-off, the jump has lifted him), or given up.
  if ((f.frames > 3 && grounded()) || world.time.time - f.startedAt > 4) flight_.reset();
}

// Walking and not getting anywhere (caught on the corner of a ledge, pushing against a
// body): a jump frees him, as it would free a player.
bool PlayerBot::stuck(eng::World& world, eng::Vec2 me) {
  double now = world.time.time;
  if (!held_ || std::fabs(me.x - lastX_) > 0.1f) {
    lastX_ = me.x;
    lastMoved_ = now;
    return false;
  }
  if (now - lastMoved_ < kStuckAfter) return false;
  lastMoved_ = now;
  return true;
}

// A jump the way he is walking, the key held through it.
void PlayerBot::jumpOn(eng::World& world) {
  if (!held_) return tap(world, eng::Key::Space);
  Move m{.dir = *held_ == eng::Key::D ? 1 : -1, .flight = true, .jump = true, .holdSeconds = kMaxHold};
  tap(world, eng::Key::Space);
  flight_ = Flight{m, world.time.time, 0};
}

// Standing on something that is not the level's ground (a bubble, a body): he walks
// towards the nearest place of the grid at his height or below.
void PlayerBot::stepOffOddGround(eng::World& world, eng::Vec2 me) {
  Cell here = grid_.cellAt({me.x, me.y - HeroShape::kFeet + 0.05f});
  for (int d = 1; d < grid_.width(); ++d)
    for (int dir : {-1, 1})
      for (int y = here.y; y >= 0; --y)
        if (grid_.standable({here.x + dir * d, y})) return walk(world, dir > 0 ? eng::Key::D : eng::Key::A);
  stand(world);
}

void PlayerBot::aimAndFire(eng::World& world, eng::Object& hero, float dx) {
  bool wantRight = dx > 0;
  if (facingRight(hero) != wantRight) {
    stand(world);
    return tap(world, wantRight ? eng::Key::D : eng::Key::A);  // a tap turns him round
  }
  stand(world);
  if (frame_ - lastFireFrame_ >= kFireEvery) {
    tap(world, eng::Key::E);
    lastFireFrame_ = frame_;
  }
}

bool PlayerBot::blocked(uint64_t id, double now) const {
  auto it = givenUp_.find(id);
  return it != givenUp_.end() && it->second > now;
}

void PlayerBot::watchProgress(eng::World& world, const Target& t) {
  double now = world.time.time;
  if (t.id != targetId_) {
    targetId_ = t.id;
    targetSince_ = now;
  } else if (t.id != 0 && now - targetSince_ > (t.kind == Target::Drop ? kGiveUpOnDrop : kGiveUpAfter)) {
    // With every enemy defeated, a coin or potion that could not be had in that time lies
    // where it will stay (on spikes, in water, on an edge out of reach): it is given up for
    // this attempt, or the bot would come back to it for ever instead of walking out.
    givenUp_[t.id] = t.kind == Target::Drop && levelCleared() ? std::numeric_limits<double>::infinity() : now + kLeaveAlone;
    targetId_ = 0;
  }
}

void PlayerBot::walk(eng::World& world, eng::Key k) {
  if (held_ == k) return;
  stand(world);
  world.input.keyDown(k);
  held_ = k;
}

void PlayerBot::stand(eng::World& world) {
  if (held_) world.input.keyUp(*held_);
  held_.reset();
}

void PlayerBot::tap(eng::World& world, eng::Key k) {
  world.input.keyDown(k);
  world.input.keyUp(k);
}

}  // namespace bot
