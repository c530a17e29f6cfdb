// The player bot (`--autoplay`): it plays the current level by itself, pressing only the
// player's keys (A and D to walk, E to fire, Space to jump) and reading the world to choose
// them, the way a player looks at the screen. It traps the walking enemies with bubbles,
// jumps into the trapped ones to pop them, picks up what falls out, and walks out through
// the opened wall; it finds its way over platforms, water and spikes on a grid of the
// level (bot/level_grid.h). It is how the game proves that every level can be finished.
//
// Installed as a subsystem, it decides at the end of each frame and feeds its keys to the
// input of the next one, in a window as in a headless run.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bot/level_grid.h"
#include "bot/sight.h"
#include "platform/input.h"
#include "platform/world.h"

namespace eng {
class Object;
}

namespace bot {

class PlayerBot : public eng::Subsystem {
 public:
  void endFrame(eng::World& world) override;

  // Each scene the bot played in and left: how long it took in game time, and how often
  // the Hero died there.
  struct Played {
    std::string scene;
    double seconds = 0;
    int deaths = 0;
  };
  const std::vector<Played>& played() const { return played_; }
  // Books the scene just left as played once another has loaded; true when it did. The
  // frame's end does this, and so does a dump taken on the very frame a scene loaded (a
  // run ended by --until-scene), which no frame's end has seen yet.
  bool noteScene(const eng::World& world);
  // {"played": [{"scene": "Level4", "seconds": 61.2, "deaths": 0}, ...], "scene": ..., ...}
  nlohmann::json report() const;

 private:
  struct Target {
    enum Kind { Bubble, Enemy, Drop, Sleeper, Exit } kind;
    eng::Vec2 at;
    uint64_t id = 0;
    Move first;  // the first move of the way there, from where he stands
    std::optional<float> wakesAtX;  // a sleeper woken at a place, not by nearness
  };
  // A flight under way: the key of its direction held for a while after the take-off.
  struct Flight {
    Move move;
    double startedAt = 0;
    int frames = 0;
  };

  void decide(eng::World& world, eng::Object& hero);
  bool dodge(eng::World& world);
  void jumpUp(eng::World& world, const eng::Object& hero);
  bool thrownOnTheWay(const eng::Object& hero, const Move& m) const;
  void startAfresh();
  void refreshGrid(eng::World& world);
  bool defend(eng::World& world, eng::Object& hero);
  void watchRisings(eng::World& world);
  std::optional<eng::Vec2> risingNear(eng::Vec2 at, float within) const;
  bool clearRisingSpot(eng::World& world, eng::Object& hero);
  bool waitForRising(eng::World& world, eng::Object& hero);
  std::optional<Target> chooseTarget(eng::World& world, eng::Vec2 me, Cell from);
  std::function<bool(Cell)> goalFor(const Target& t) const;
  bool strands(Cell from, Cell to, const std::vector<Target>& foes, uint64_t chasing) const;
  void pursue(eng::World& world, eng::Object& hero, const Target& t, Cell from);
  void act(eng::World& world, eng::Object& hero, const Target& t);
  void follow(eng::World& world, eng::Object& hero, const Move& m);
  void flyOn(eng::World& world);
  bool throwsAtHim(eng::World& world, const Target& t, eng::Vec2 me) const;
  void jumpToShoot(eng::World& world, eng::Object& hero, float dx);
  void shootInTheAir(eng::World& world, eng::Object& hero);
  bool backAway(eng::World& world, eng::Object& hero, float dx);
  bool enemyNear(eng::World& world, eng::Vec2 at) const;
  bool blocked(uint64_t id, double now) const;
  void watchProgress(eng::World& world, const Target& t);
  bool stuck(eng::World& world, eng::Vec2 me);
  bool grounded() const;
  void jumpOn(eng::World& world);
  void stepOffOddGround(eng::World& world, eng::Vec2 me);
  void aimAndFire(eng::World& world, eng::Object& hero, float dx);

  void walk(eng::World& world, eng::Key k);
  void stand(eng::World& world);
  void tap(eng::World& world, eng::Key k);

  LevelGrid grid_;
  Sight sight_;
  double escapingUntil_ = -1;
  std::string scene_;
  eng::Handle heroHandle_;
  double nextScan_ = 0;
  std::optional<eng::Key> held_;
  std::optional<Flight> flight_;
  std::map<uint64_t, double> givenUp_;  // targets left alone until that game time
  std::map<uint64_t, double> risingSeen_;  // skeletons seen climbing out, when last
  std::vector<eng::Vec2> risingSpots_;      // ... where they will climb out again
  uint64_t targetId_ = 0;
  double targetSince_ = 0;
  int lastFireFrame_ = -1000;
  int frame_ = 0;
  bool heroWasAlive_ = false;
  int deaths_ = 0;           // in the scene being played
  bool sawHero_ = false;
  int groundedFrames_ = 0;
  double waitingSince_ = -1;
  Cell waitingFor_;  // the landing he waits to make
  float lastX_ = 0;
  double lastMoved_ = 0;
  double sceneStart_ = 0;
  std::vector<Played> played_;
};

// Installs the bot in a running world; it plays whenever a level lets the player steer.
PlayerBot& installPlayerBot(eng::World& world);

}  // namespace bot
