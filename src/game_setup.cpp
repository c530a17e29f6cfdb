#include "game_setup.h"

#include "platform/world.h"

void prepareGameWorld(eng::World& world) {
  (void)world;
}
