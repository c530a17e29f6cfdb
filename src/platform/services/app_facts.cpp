/*
 * Answers from the build, SDL and the world: the screen size comes from the Graphics system where
 * one is installed, otherwise from the world's options.
 */
#include "platform/services/app_facts.h"

#include <SDL.h>

namespace eng {

std::string AppFacts::version() { return SUD_VERSION; }

void AppFacts::keepAwake(bool on) {
  awake_ = on;
  if (world_.headless()) return;
  if (on) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

PixelSize AppFacts::screenSize() const {
  if (const Graphics* g = world_.system<Graphics>()) return g->windowSize();
  return {world_.options().screenWidth, world_.options().screenHeight};
}

}  // namespace eng
