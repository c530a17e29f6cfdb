// Without a display SDL's dummy video driver still draws, in software, into memory: tests
// that open a window choose it while they run, and give the choice back afterwards.
#pragma once

#include <SDL.h>

#include <cstdlib>

namespace testing_support {

struct WindowWithoutDisplay {
  bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
  WindowWithoutDisplay() {
    if (noDisplay) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  }
  ~WindowWithoutDisplay() {
    if (noDisplay) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  WindowWithoutDisplay(const WindowWithoutDisplay&) = delete;
  WindowWithoutDisplay& operator=(const WindowWithoutDisplay&) = delete;
};

}  // namespace testing_support
