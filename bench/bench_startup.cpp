// Start-up, window and all, to the first frame of the menu, against the floor of a bare
// SDL2 program: video up, a window, a software renderer, one cleared frame presented. Both
// run in this process one after the other, so the program's own loading is in neither.
// Without a display SDL's dummy video driver draws into memory, so `make test` can run it.
// Counter: ratio (game over floor; the goal is at most 3).
//
// An X server that loses its last client resets itself (Xvfb does, as xvfb-run starts it),
// and the next program to connect waits some 25-40 ms for that. A desktop always has other
// clients (the window manager), so a real start never waits for it; here the floor's exit
// made the game's start wait every time, and the game's slower exit let the floor's start
// miss it. So the benchmark holds a connection of its own for the whole run.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench_game.h"
#include "platform/log.h"
#include "platform/render/desktop_loop.h"
#include "platform/render/graphics.h"
#include "platform/world.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// A connection to the X server, held open while it lives (none without an X display).
class XServerHold {
 public:
  XServerHold() {
    if (!std::getenv("DISPLAY")) return;
    lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;
    auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(lib, "XOpenDisplay"));
    if (open) display = open(nullptr);
  }
  ~XServerHold() {
    if (display)
      if (auto close = reinterpret_cast<int (*)(void*)>(dlsym(lib, "XCloseDisplay"))) close(display);
    if (lib) dlclose(lib);
  }
  XServerHold(const XServerHold&) = delete;
  XServerHold& operator=(const XServerHold&) = delete;

 private:
  void* lib = nullptr;
  void* display = nullptr;
};

double bareFirstPresentMs() {
  auto start = Clock::now();
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // presented straight, as the game does
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  SDL_SetRenderDrawColor(r, 29, 43, 83, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  double ms = since(start);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ms;
}

// From nothing to the menu's first frame presented, as `sudsword` does it.
double gameFirstMenuFrameMs(const bench::DataFolder& data) {
  auto start = Clock::now();
  auto game = bench::makeGame(data, {.headless = false, .seed = 1});
  eng::World& world = *game;
  world.loadScene("Loading");
  eng::DesktopLoop loop(world, *world.system<eng::Graphics>());
  while (world.sceneName() != "Menu" && loop.runOnce()) {
  }
  loop.runOnce();  // the menu's first frame
  return since(start);
}

void BM_StartUpToTheMenu(benchmark::State& state) {
  eng::setLogQuiet(true);
  bench::useDummyVideoWithoutADisplay();
  XServerHold server;
  bench::DataFolder data;
  // A start as every start after the first: the data folder knows which renderer draws
  // best here, so OpenGL is not asked (the first start, asking, is game_first_ms).
  double firstMs = gameFirstMenuFrameMs(data);
  double floorMs = 0, gameMs = 0;
  for (auto _ : state) {
    floorMs += bareFirstPresentMs();
    gameMs += gameFirstMenuFrameMs(data);
  }
  double n = double(state.iterations());
  state.counters["floor_ms"] = floorMs / n;
  state.counters["game_ms"] = gameMs / n;
  state.counters["game_first_ms"] = firstMs;
  state.counters["ratio"] = gameMs / floorMs;
}
BENCHMARK(BM_StartUpToTheMenu)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
