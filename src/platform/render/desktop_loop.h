// The desktop (and phone) main loop: SDL events into the World's input, one World frame
// per screen frame, until the window is closed or the game quits.
//
// Frame time is measured (at most kMaxFrameSeconds, so a stall does not jump the game).
// Without vsync, or when vsync does not actually wait (some virtual displays), the loop
// sleeps to keep to 60 frames a second, so an idle menu does not spin a core: the
// FramePacer (frame_pacer.h) decides from the time between presents. Losing the
// window's focus tells the World (notifyFocusLost(false)); going to the background on a
// phone tells it too (true), and frames stop: the loop sleeps in SDL_WaitEventTimeout
// until the app returns. A minimised window sleeps the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/render/frame_pacer.h"
#include "platform/render/input_feed.h"

namespace eng {

class World;
class Graphics;

class DesktopLoop {
 public:
  static constexpr float kMaxFrameSeconds = 0.1f;
  static constexpr float kTargetFrameSeconds = 1.0f / 60;

  DesktopLoop(World& world, Graphics& graphics);
  ~DesktopLoop();
  DesktopLoop(const DesktopLoop&) = delete;
  DesktopLoop& operator=(const DesktopLoop&) = delete;

  // Runs until SDL_QUIT or world.quitRequested().
  void run();
  // Handles waiting events and runs one frame (or sleeps while in the background);
  // false once the loop should end.
  bool runOnce();

  // The input recorder's hooks: every key or pointer event as it is fed, and each frame
  // just before it runs with its frame time.
  std::function<void(const FedEvent&)>& onInputEvent() { return feed.onEvent; }
  std::function<void(float seconds)> beforeFrame;
  // When above 0, every frame advances the game by exactly this much, whatever the real
  // time (a recorded or scripted run then replays frame for frame).
  float fixedFrameSeconds = 0;

  bool sleeping() const { return background || minimised; }

 private:
  void handle(const SDL_Event& e);
  float measureFrame();
  void startGamepads();

  World& world;
  Graphics& graphics;
  InputFeed feed;
  bool quit = false;
  bool background = false;
  bool minimised = false;
  bool padsStarted = false;
  uint64_t lastCounter = 0;
  SteadyClock clock;
  FramePacer pacer;
};

}  // namespace eng
