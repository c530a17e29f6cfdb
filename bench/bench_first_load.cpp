// The first load of a level in a running game (the menu up for three seconds, with the
// player's progress at that level), headless, against the
// floor of building the same Box2D bodies bare and stepping once; then a warm reload of
// the same level (the Hero died). The levels are Level9, the busiest, and Level38, the
// largest. Counters: first_ms, warm_ms, floor_ms and their ratios to the floor (the
// issue's goal: at most 20 the first time too).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench_game.h"
#include "shared/variables.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/world.h"

namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

constexpr float kStep = eng::Time::kFixedStep;

struct Game {
  Game(const bench::DataFolder& data, int levelNumber)
      : world(bench::makeGame(data, {.headless = true, .seed = 9})), level("Level" + std::to_string(levelNumber)) {
    Variables::Levels::CurrentLevel = levelNumber;  // the level the player's progress has reached
    world->loadScene("Menu");
    for (int i = 0; i < 180; ++i) world->frame(1.0f / 60);  // three seconds in the menu before a level starts
  }
  // The load and its first frame.
  [[gnu::noinline]] double load() {
    auto start = Clock::now();
    world->loadScene(level);
    world->frame(1.0f / 60);
    return since(start);
  }
  std::unique_ptr<eng::World> world;
  std::string level;
};

// The level's bodies and shapes built again in a bare Box2D world, and one step.
double floorMs(b2World& level) {
  auto start = Clock::now();
  b2World bare(level.GetGravity());
  bench::copyBodies(level, bare);
  bare.Step(kStep, eng::PhysicsWorld::kVelocityIterations, eng::PhysicsWorld::kPositionIterations);
  return since(start);
}

void BM_FirstLevelLoad(benchmark::State& state) {
  eng::setLogQuiet(true);
  bench::DataFolder data;
  double first = 0, warm = 0, floor = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Game game(data, int(state.range(0)));
    state.ResumeTiming();
    first += game.load();
    warm += game.load();
    state.PauseTiming();
    b2World& b2 = game.world->system<eng::PhysicsWorld>()->box2d();
    for (int i = 0; i < 5; ++i) floor += floorMs(b2) / 5;
    state.ResumeTiming();
  }
  double n = double(state.iterations());
  state.counters["first_ms"] = first / n;
  state.counters["warm_ms"] = warm / n;
  state.counters["floor_ms"] = floor / n;
  state.counters["first_ratio"] = first / floor;
  state.counters["warm_ratio"] = warm / floor;
}
BENCHMARK(BM_FirstLevelLoad)->ArgName("level")->Arg(9)->Arg(38)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
