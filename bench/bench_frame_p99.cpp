// Frame times in Level9 with 20 bubbles afloat, drawn in a 1280x720 window by SDL's software
// renderer without vsync (what a frame costs, not how long the display waits): the 99th
// percentile of a whole frame (game rules, physics, drawing, present), against the 99th
// percentile of a floor frame made from the same scene: one bare Box2D step of the same
// bodies, and the same pictures copied by SDL to the same places in a target of the same
// size, scaled to the window and presented. The floor draws the level's sprites, not its
// tile layers or screen UI, so it is a little cheaper than any real frame.
// Counter: p99_ratio (the goal: at most 1.2). Without a display SDL's dummy video
// driver draws into memory.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_game.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/sprite.h"
#include "platform/world.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60;
constexpr int kFrames = 120;
constexpr int kBubbles = 20;

double p99(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))];
}

struct Copy {
  SDL_Texture* texture;
  SDL_FRect dest;
};

class Floor {
 public:
  Floor(eng::World& w, eng::Graphics& g) : renderer(g.renderer()), bare(w.system<eng::PhysicsWorld>()->box2d().GetGravity()) {
    bench::copyBodies(w.system<eng::PhysicsWorld>()->box2d(), bare);
    eng::Camera* camera = eng::Camera::main(w);
    eng::Rect view = camera->drawnViewRect();
    th = int(view.extents.y * 2 * eng::Graphics::kPixelsPerUnit);
    tw = int(view.extents.x * 2 * eng::Graphics::kPixelsPerUnit);
    float scale = float(th) / (view.extents.y * 2);
    w.forEachObject([&](eng::Object& o) {
      auto* s = o.get<eng::Sprite>();
      const eng::Picture* p = s && s->running() ? s->loadedPicture() : nullptr;
      if (!p || !p->texture) return;
      eng::Rect r = s->bounds();
      copies.push_back({p->texture, {(r.left() - view.left()) * scale, (view.top() - r.top()) * scale,
                                     r.extents.x * 2 * scale, r.extents.y * 2 * scale}});
    });
    target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, tw, th);
    SDL_GetRendererOutputSize(renderer, &ww, &wh);
  }
  ~Floor() { SDL_DestroyTexture(target); }
  void frame() {
    bare.Step(eng::Time::kFixedStep, eng::PhysicsWorld::kVelocityIterations, eng::PhysicsWorld::kPositionIterations);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const Copy& c : copies) SDL_RenderCopyF(renderer, c.texture, nullptr, &c.dest);
    SDL_SetRenderTarget(renderer, nullptr);
    float w = float(tw) * float(wh) / float(th);
    SDL_FRect dest{(float(ww) - w) / 2, 0, w, float(wh)};
    SDL_RenderCopyF(renderer, target, nullptr, &dest);
    SDL_RenderPresent(renderer);
  }
  size_t sprites() const { return copies.size(); }

 private:
  SDL_Renderer* renderer;
  b2World bare;
  std::vector<Copy> copies;
  SDL_Texture* target = nullptr;
  int tw = 0, th = 0, ww = 0, wh = 0;
};

void BM_Level9FrameP99(benchmark::State& state) {
  eng::setLogQuiet(true);
  bench::useDummyVideoWithoutADisplay();
  setenv("SDL_RENDER_DRIVER", "software", 1);  // the software row, whatever the machine has
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // presented straight to the window
  bench::DataFolder data;
  double gameP99 = 0, floorP99 = 0, sprites = 0;
  for (auto _ : state) {
    auto made = bench::makeGame(data, {.headless = false, .seed = 9});
    eng::World& world = *made;
    SDL_RenderSetVSync(world.system<eng::Graphics>()->renderer(), 0);  // the cost of a frame, not the display's wait
    world.loadScene("Level9");
    for (int i = 0; i < 120; ++i) world.frame(kFrame);  // the Hero walks in
    for (int i = 0; i < kBubbles; ++i)
      world.instantiate("Prefabs/Objects/BigBubble", {-4.0f + 1.5f * float(i % 10), 0.5f + 1.5f * float(i / 10), 0});
    for (int i = 0; i < 30; ++i) world.frame(kFrame);
    std::vector<double> game, floor;
    for (int i = 0; i < kFrames; ++i) {
      auto start = Clock::now();
      world.frame(kFrame);
      game.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    Floor bare(world, *world.system<eng::Graphics>());
    for (int i = 0; i < kFrames; ++i) {
      auto start = Clock::now();
      bare.frame();
      floor.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    gameP99 += p99(game);
    floorP99 += p99(floor);
    sprites = double(bare.sprites());
  }
  double n = double(state.iterations());
  state.counters["game_p99_ms"] = gameP99 / n;
  state.counters["floor_p99_ms"] = floorP99 / n;
  state.counters["p99_ratio"] = gameP99 / floorP99;
  state.counters["sprites"] = sprites;
}
BENCHMARK(BM_Level9FrameP99)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
