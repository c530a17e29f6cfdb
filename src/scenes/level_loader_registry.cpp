#include "game_registry.h"

// The component classes of the level maps' components.
void registerLevelLoaderComponents(eng::Registry& registry) {
  (void)registry;
}
