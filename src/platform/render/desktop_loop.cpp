#include "platform/render/desktop_loop.h"

#include <algorithm>

#include <SDL.h>

#include "platform/log.h"
#include "platform/render/graphics.h"
#include "platform/world.h"

namespace eng {

namespace {
constexpr int kBackgroundWaitMs = 250;    // how often a sleeping app looks for its events
}  // namespace

DesktopLoop::DesktopLoop(World& w, Graphics& g) : world(w), graphics(g), feed(w, &g), pacer(clock, g.vsync()) {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) logLine(std::string("no events: ") + SDL_GetError());
  // Touches are read as touches; the synthetic mouse events SDL adds would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  lastCounter = SDL_GetPerformanceCounter();
}

DesktopLoop::~DesktopLoop() {
  feed.closeGamepads();
  if (padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void DesktopLoop::startGamepads() {
  // Looking for pads (the joystick scan and SDL's mapping table, some 2 ms) waits until
  // the start-up has shown its first scene: neither the loading screen nor the menu's
  // first frame reads a pad, and pads plugged in already arrive as events at the next.
  padsStarted = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) logLine(std::string("no gamepad support: ") + SDL_GetError());
}

void DesktopLoop::run() {
  while (runOnce()) {
  }
}

void DesktopLoop::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: quit = true; return;
    case SDL_APP_WILLENTERBACKGROUND:
      background = true;
      world.notifyFocusLost(true);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      background = false;
      graphics.redrawNextFrame();
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: world.notifyFocusLost(false); break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          minimised = false;
          graphics.redrawNextFrame();
          break;
        // What the window showed may be gone (uncovered, resized): the next frame is drawn
        // even if nothing in the game moved.
        case SDL_WINDOWEVENT_EXPOSED: graphics.redrawNextFrame(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          graphics.refreshWindowSize();
          graphics.redrawNextFrame();
          break;
        default: break;
      }
      return;
    // The renderer lost what its textures held (a phone's GPU context gone and made again):
    // the world's target is drawn afresh.
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: graphics.redrawNextFrame(); return;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) graphics.toggleFullscreen();
      break;
    default: break;
  }
  feed.handle(e);
}

float DesktopLoop::measureFrame() {
  uint64_t now = SDL_GetPerformanceCounter();
  double seconds = double(now - lastCounter) / double(SDL_GetPerformanceFrequency());
  lastCounter = now;
  return std::min(static_cast<float>(seconds), kMaxFrameSeconds);
}

bool DesktopLoop::runOnce() {
  if (!padsStarted && world.settled()) startGamepads();
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  if (quit || world.quitRequested()) return false;
  if (sleeping()) {
    // No frames while away: wait for the event that brings the app back.
    if (SDL_WaitEventTimeout(&e, kBackgroundWaitMs)) handle(e);
    lastCounter = SDL_GetPerformanceCounter();
    return !(quit || world.quitRequested());
  }
  float dt = measureFrame();
  if (fixedFrameSeconds > 0) dt = fixedFrameSeconds;
  if (beforeFrame) beforeFrame(dt);
  world.frame(dt);
  // The frame's drawing ends with its present; a frame that showed nothing new had none.
  if (graphics.presentedLastFrame()) {
    pacer.presented();
  } else {
    pacer.notPresented();
  }
  return !(quit || world.quitRequested());
}

}  // namespace eng
