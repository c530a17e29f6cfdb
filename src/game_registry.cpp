#include "game_registry.h"

void registerGameComponents(eng::Registry& registry) {
  eng::registerEngineComponents(registry);
}
