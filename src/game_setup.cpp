#include "game_setup.h"

#include "platform/world.h"
#include "scenes/level_loader.h"

void prepareGameWorld(eng::World& world) {
  // "Level1" .. "Level40" are composed from their maps and the shared level part.
  installLevelLoader(world);
}
