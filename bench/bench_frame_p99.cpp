// Frame times in Level9 with 20 bubbles afloat, drawn in a 1280x720 window by SDL's software
// renderer without vsync (what a frame costs, not how long the display waits): the 99th
// percentile of a whole frame (game rules, physics, drawing, present), against the 99th
// percentile of a floor frame made from the same scene: one bare Box2D step of the same
// bodies, and the same pictures copied by SDL to the same places in a target of the same
// size as the game's (even pixels: see Floor), scaled to the window and presented. The floor
// draws the level's sprites, not its tile layers or screen UI, so it is a little cheaper
// than any real frame. Each floor copy sets its own blending (opaque pictures without, as the
// game copies them): a texture keeps what was last set on it, and the game's drawing may
// leave a picture set to copy without blending. Counters: p99_ratio (the goal: at most 1.2), p50_ratio for a
// typical frame, and p99_over_art_floor against a floor drawn at the art's own size.
// Without a display SDL's dummy video driver draws into memory.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
#include "platform/render/world_frame.h"
#include "platform/world.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60;
constexpr int kFrames = 600;
constexpr int kBubbles = 20;

double percentile(std::vector<double> v, double share) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(double(v.size()) * share))];
}
double p99(const std::vector<double>& v) { return percentile(v, 0.99); }

struct Copy {
  SDL_Texture* texture;
  SDL_FRect dest;
  SDL_BlendMode blend;  // as the game copies it: opaque pictures without blending
};

// Two floors. The art-size floor draws into a target at the art's own resolution and
// scales that to the window in one nearest copy (what a frame cost before the world was drawn
// with even pixels). The even-pixel floor does what the game's drawing must do: the same
// target as the game's (the largest whole multiple of the art, planWorldFrame), in the
// window's pixel format, the sprites at that scale, and one smooth copy to the window.
class Floor {
 public:
  Floor(eng::World& w, eng::Graphics& g, bool evenPixels)
      : renderer(g.renderer()), bare(w.system<eng::PhysicsWorld>()->box2d().GetGravity()) {
    bench::copyBodies(w.system<eng::PhysicsWorld>()->box2d(), bare);
    eng::Camera* camera = eng::Camera::main(w);
    eng::Rect view = camera->drawnViewRect();
    SDL_GetRendererOutputSize(renderer, &ww, &wh);
    eng::Vec2 topLeft{view.left(), view.top()};
    float scale;
    uint32_t format = SDL_PIXELFORMAT_RGBA8888;
    if (evenPixels) {
      eng::WorldFrame f = eng::planWorldFrame(view, ww, wh, eng::Graphics::kPixelsPerUnit, 4096);
      tw = f.targetWidth;
      th = f.targetHeight;
      scale = f.scale;
      topLeft = f.topLeft;
      dest = {f.destX, f.destY, f.destWidth, f.destHeight};
      format = SDL_GetWindowPixelFormat(g.window());
    } else {
      th = int(view.extents.y * 2 * eng::Graphics::kPixelsPerUnit);
      tw = int(view.extents.x * 2 * eng::Graphics::kPixelsPerUnit);
      scale = float(th) / (view.extents.y * 2);
      float width = float(tw) * float(wh) / float(th);
      dest = {(float(ww) - width) / 2, 0, width, float(wh)};
    }
    w.forEachObject([&](eng::Object& o) {
      auto* s = o.get<eng::Sprite>();
      const eng::Picture* p = s && s->running() ? s->loadedPicture() : nullptr;
      if (!p || !p->texture) return;
      eng::Rect r = s->bounds();
      copies.push_back({p->texture,
                        {std::round((r.left() - topLeft.x) * scale), std::round((topLeft.y - r.top()) * scale),
                         r.extents.x * 2 * scale, r.extents.y * 2 * scale},
                        p->opaque && s->color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND});
    });
    target = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, tw, th);
    SDL_SetTextureScaleMode(target, evenPixels ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
  }
  ~Floor() { SDL_DestroyTexture(target); }
  void frame() {
    bare.Step(eng::Time::kFixedStep, eng::PhysicsWorld::kVelocityIterations, eng::PhysicsWorld::kPositionIterations);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // Each copy sets how it blends: a texture keeps what the game last set on it.
    for (const Copy& c : copies) {
      SDL_SetTextureColorMod(c.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(c.texture, 255);
      SDL_SetTextureBlendMode(c.texture, c.blend);
      SDL_RenderCopyF(renderer, c.texture, nullptr, &c.dest);
    }
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopyF(renderer, target, nullptr, &dest);
    SDL_RenderPresent(renderer);
  }
  size_t sprites() const { return copies.size(); }

 private:
  SDL_Renderer* renderer;
  b2World bare;
  std::vector<Copy> copies;
  SDL_Texture* target = nullptr;
  SDL_FRect dest{};
  int tw = 0, th = 0, ww = 0, wh = 0;
};

// Frame times of `frame`, kFrames of them.
template <class Frame>
std::vector<double> frameTimes(Frame&& frame) {
  std::vector<double> ms;
  for (int i = 0; i < kFrames; ++i) {
    auto start = Clock::now();
    frame();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return ms;
}

void BM_Level9FrameP99(benchmark::State& state) {
  eng::setLogQuiet(true);
  bench::useDummyVideoWithoutADisplay();
  setenv("SDL_RENDER_DRIVER", "software", 1);  // the software row, whatever the machine has
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // presented straight to the window
  bench::DataFolder data;
  double gameP99 = 0, floorP99 = 0, artP99 = 0, gameP50 = 0, floorP50 = 0, sprites = 0;
  for (auto _ : state) {
    auto made = bench::makeGame(data, {.headless = false, .seed = 9});
    eng::World& world = *made;
    SDL_RenderSetVSync(world.system<eng::Graphics>()->renderer(), 0);  // the cost of a frame, not the display's wait
    world.loadScene("Level9");
    for (int i = 0; i < 120; ++i) world.frame(kFrame);  // the Hero walks in
    for (int i = 0; i < kBubbles; ++i)
      world.instantiate("Prefabs/Objects/BigBubble", {-4.0f + 1.5f * float(i % 10), 0.5f + 1.5f * float(i / 10), 0});
    for (int i = 0; i < 30; ++i) world.frame(kFrame);
    // Game frames, then each floor's (not frame by frame: SDL keeps how a picture is copied
    // for the last surface it was copied to, and would work it out again at every change).
    std::vector<double> game = frameTimes([&] { world.frame(kFrame); });
    Floor bare(world, *world.system<eng::Graphics>(), true);
    std::vector<double> floor = frameTimes([&] { bare.frame(); });
    Floor artSize(world, *world.system<eng::Graphics>(), false);
    std::vector<double> artFloor = frameTimes([&] { artSize.frame(); });
    gameP99 += p99(game);
    floorP99 += p99(floor);
    artP99 += p99(artFloor);
    gameP50 += percentile(game, 0.5);
    floorP50 += percentile(floor, 0.5);
    sprites = double(bare.sprites());
  }
  double n = double(state.iterations());
  state.counters["game_p99_ms"] = gameP99 / n;
  state.counters["floor_p99_ms"] = floorP99 / n;
  state.counters["p99_ratio"] = gameP99 / floorP99;
  state.counters["p50_ratio"] = gameP50 / floorP50;
  state.counters["art_floor_p99_ms"] = artP99 / n;
  state.counters["p99_over_art_floor"] = gameP99 / artP99;
  state.counters["sprites"] = sprites;
}
BENCHMARK(BM_Level9FrameP99)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
