// Frame pacing and the idle menu's cost: the menu in a 1920x1080 window with the renderer
// the game picks (the software one where OpenGL draws in software), run for a second of
// real time, against a bare SDL2 window of the same size that clears, presents and sleeps
// to 60 frames a second. Counters: fps of each, CPU seconds per second of each, and
// cpu_ratio (the goal: 60 fps +- 1, and at most 1.2 times the bare window's CPU).
// Without a display SDL's dummy video driver draws into memory.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "bench_game.h"
#include "platform/log.h"
#include "platform/render/desktop_loop.h"
#include "platform/render/graphics.h"
#include "platform/world.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kSeconds = 1.0;
constexpr int kWidth = 1920, kHeight = 1080;

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Run {
  double fps = 0, cpuPerSecond = 0;
};

// Measures `frame` called for kSeconds of real time.
template <class Frame>
Run measure(int settleFrames, Frame&& frame) {
  for (int i = 0; i < settleFrames; ++i) frame();
  auto start = Clock::now();
  double cpu0 = cpuSeconds();
  int frames = 0;
  while (std::chrono::duration<double>(Clock::now() - start).count() < kSeconds) {
    frame();
    ++frames;
  }
  double wall = std::chrono::duration<double>(Clock::now() - start).count();
  return {frames / wall, (cpuSeconds() - cpu0) / wall};
}

// The floor presents its software frames straight to the window, as the game does (SDL's
// default would pass them through OpenGL, at many times the cost where that is software).
Run bareWindow() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Window* w = SDL_CreateWindow("floor", 0, 0, kWidth, kHeight, 0);
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  auto next = Clock::now();
  Run run = measure(30, [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 29, 43, 83, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    next += std::chrono::microseconds(16667);
    if (next < Clock::now()) next = Clock::now();
    std::this_thread::sleep_until(next);
  });
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return run;
}

Run idleMenu(const bench::DataFolder& data) {
  auto game = bench::makeGame(data, {.headless = false, .screenWidth = kWidth, .screenHeight = kHeight, .seed = 1});
  eng::World& world = *game;
  world.loadScene("Menu");
  eng::DesktopLoop loop(world, *world.system<eng::Graphics>());
  // Settled: its pictures drawn once, the pacing decided, the first level made ready in
  // the background (a one-off a few seconds in).
  return measure(240, [&] { loop.runOnce(); });
}

void BM_IdleMenuPacing(benchmark::State& state) {
  eng::setLogQuiet(true);
  bench::useDummyVideoWithoutADisplay();
  bench::DataFolder data;
  Run floor, game;
  for (auto _ : state) {
    floor = bareWindow();
    game = idleMenu(data);
  }
  state.counters["floor_fps"] = floor.fps;
  state.counters["game_fps"] = game.fps;
  state.counters["floor_cpu"] = floor.cpuPerSecond;
  state.counters["game_cpu"] = game.cpuPerSecond;
  state.counters["cpu_ratio"] = floor.cpuPerSecond > 0 ? game.cpuPerSecond / floor.cpuPerSecond : 0;
}
BENCHMARK(BM_IdleMenuPacing)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
