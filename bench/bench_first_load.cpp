// The first load of a level in a running game (a menu already up), headless, against the
// floor of building the same Box2D bodies bare and stepping once; then a warm reload of
// the same level (the Hero died). The level is Level9, the busiest. Counters: first_ms,
// warm_ms, floor_ms and their ratios to the floor (the goal: at most 20 the first
// time too).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "game_registry.h"
#include "game_setup.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/world.h"

namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

constexpr float kStep = eng::Time::kFixedStep;
constexpr const char* kLevel = "Level9";

struct Game {
  explicit Game(const std::filesystem::path& dataDir) {
    auto registry = std::make_unique<eng::Registry>();
    eng::registerEngineComponents(*registry);
    registerGameComponents(*registry);
    world = std::make_unique<eng::World>(eng::WorldOptions{.assetRoot = SUD_TEST_ASSETS, .headless = true, .seed = 9},
                                         std::move(registry));
    eng::installEngine(*world, {.dataDir = dataDir.string(), .adPlacements = {"rewardedVideo"}});
    prepareGameWorld(*world);
    world->loadScene("Menu");
    for (int i = 0; i < 180; ++i) world->frame(1.0f / 60);  // three seconds in the menu before a level starts
  }
  // The load and its first frame.
  double load() {
    auto start = Clock::now();
    world->loadScene(kLevel);
    world->frame(1.0f / 60);
    return since(start);
  }
  std::unique_ptr<eng::World> world;
};

// The level's bodies and shapes built again in a bare Box2D world, and one step.
double floorMs(b2World& level) {
  auto start = Clock::now();
  b2World bare(level.GetGravity());
  for (b2Body* b = level.GetBodyList(); b; b = b->GetNext()) {
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.fixedRotation = b->IsFixedRotation();
    def.gravityScale = b->GetGravityScale();
    b2Body* copy = bare.CreateBody(&def);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.isSensor = f->IsSensor();
      copy->CreateFixture(&fd);
    }
  }
  bare.Step(kStep, eng::PhysicsWorld::kVelocityIterations, eng::PhysicsWorld::kPositionIterations);
  return since(start);
}

void BM_FirstLevelLoad(benchmark::State& state) {
  eng::setLogQuiet(true);
  auto dataDir = std::filesystem::temp_directory_path() / ("sud-bench-load-" + std::to_string(std::random_device{}()));
  double first = 0, warm = 0, floor = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Game game(dataDir);
    state.ResumeTiming();
    first += game.load();
    warm += game.load();
    state.PauseTiming();
    b2World& b2 = game.world->system<eng::PhysicsWorld>()->box2d();
    for (int i = 0; i < 5; ++i) floor += floorMs(b2) / 5;
    state.ResumeTiming();
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  double n = double(state.iterations());
  state.counters["first_ms"] = first / n;
  state.counters["warm_ms"] = warm / n;
  state.counters["floor_ms"] = floor / n;
  state.counters["first_ratio"] = first / floor;
  state.counters["warm_ratio"] = warm / floor;
}
BENCHMARK(BM_FirstLevelLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
