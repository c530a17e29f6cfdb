// A headless frame of the busiest level so far, Level9 (15 enemies), with 20 and with 80
// bubbles afloat, against the Box2D step inside it. A frame here is one physics step of game time
// (0.02 s). Stepping the level's world bare would not compare: with no game rules moving
// the walkers they fall asleep and the step costs next to nothing. So the frame's own
// Box2D step is timed by Box2D's profile, and the counters report it (box2d_us), the
// frame's cost over it (ratio), and how many seconds of play one second of this machine
// simulates (sim_s_per_s). The goal: frame_over_box2d at most 1.5 at 20 and at 80
// bubbles, so that a bubble costs the engine no more than its share of the physics.
#include <benchmark/benchmark.h>

#include <chrono>

#include <memory>
#include <random>
#include <string>

#include "game_registry.h"
#include "game_setup.h"
#include "objects/enemy_kinds.h"
#include "objects/player_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/world.h"

namespace {

constexpr float kStep = eng::Time::kFixedStep;
constexpr int kBubbles = 20;  // unless the benchmark names how many
constexpr float kWalkInSeconds = 3;

class Level9 {
 public:
  explicit Level9(int afloat = kBubbles) : bubbles(afloat) {
    eng::setLogQuiet(true);
    auto registry = std::make_unique<eng::Registry>();
    eng::registerEngineComponents(*registry);
    registerGameComponents(*registry);
    world = std::make_unique<eng::World>(eng::WorldOptions{.assetRoot = SUD_TEST_ASSETS, .headless = true, .seed = 9},
                                         std::move(registry));
    dataDir = std::filesystem::temp_directory_path() / ("sud-bench-" + std::to_string(std::random_device{}()));
    eng::installEngine(*world, {.dataDir = dataDir.string(), .adPlacements = {"rewardedVideo"}});
    prepareGameWorld(*world);
    world->loadScene("Level9");
    for (int i = 0; i < int(kWalkInSeconds / kStep); ++i) world->frame(kStep);
    topUpBubbles();
  }
  ~Level9() {
    world.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  // One enemy of every kind, side by side across the screen, dropped onto the level's floor.
  // The Hero ignores his contacts, so that no arrow ends the run with the level starting
  // again.
  // Returns how many kinds were placed (those whose templates exist).
  int addEveryKind() {
    const auto& kinds = EnemyKinds();
    eng::Object* hero = world->find("Player");
    if (auto* player = hero ? hero->get<PlayerController>() : nullptr) player->IsCollisionEnabled = false;
    eng::Object* camera = world->find("Main Camera");
    float middle = camera ? camera->position().x : 0;
    float spacing = 16.0f / float(kinds.size());
    int placed = 0;
    for (size_t i = 0; i < kinds.size(); ++i)
      if (world->resources().exists(kinds[i].templatePath(), ".json")) {
        world->instantiate(kinds[i].templatePath(), {middle - 8 + spacing * (float(i) + 0.5f), 1, 0});
        ++placed;
      }
    for (int i = 0; i < int(1 / kStep); ++i) world->frame(kStep);
    return placed;
  }
  // Bubbles expire or leave; keep them afloat over the level's floor.
  void topUpBubbles() {
    int afloat = int(world->findAllWithTag("EmptyBubble").size()) / 2;  // body and top share the tag
    for (int i = afloat; i < bubbles; ++i)
      world->instantiate("Prefabs/Objects/BigBubble", {-4.0f + 1.5f * float(i % 10), 0.5f + 1.5f * float(i / 10), 0});
  }
  int bubbles;
  std::unique_ptr<eng::World> world;
  std::filesystem::path dataDir;
};

void RunFrames(benchmark::State& state, Level9& level) {
  b2World& b2 = level.world->system<eng::PhysicsWorld>()->box2d();
  int frames = 0;
  double box2dMs = 0, frameUs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    level.world->frame(kStep);
    frameUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    box2dMs += b2.GetProfile().step;
    if (++frames % 50 == 0) {
      state.PauseTiming();
      level.topUpBubbles();
      state.ResumeTiming();
    }
  }
  double box2dUs = 1000.0 * box2dMs / double(state.iterations());
  state.counters["bodies"] = double(level.world->system<eng::PhysicsWorld>()->bodyCount());
  state.counters["colliders"] = double(level.world->system<eng::PhysicsWorld>()->colliderCount());
  state.counters["box2d_us"] = box2dUs;
  state.counters["frame_over_box2d"] = box2dUs > 0 ? frameUs / double(state.iterations()) / box2dUs : 0;
  state.counters["sim_s_per_s"] = benchmark::Counter(double(state.iterations()) * kStep, benchmark::Counter::kIsRate);
}
void BM_Level9Frame(benchmark::State& state) {
  Level9 level(int(state.range(0)));
  RunFrames(state, level);
}
BENCHMARK(BM_Level9Frame)->Arg(20)->Arg(80)->ArgName("bubbles")->Unit(benchmark::kMicrosecond);

// The same level with one enemy of every kind added on screen, shooting and rising.
void BM_Level9EveryKindFrame(benchmark::State& state) {
  Level9 level;
  int kinds = level.addEveryKind();
  RunFrames(state, level);
  state.counters["kinds"] = kinds;
}
BENCHMARK(BM_Level9EveryKindFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);


}  // namespace
