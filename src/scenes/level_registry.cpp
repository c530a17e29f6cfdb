#include "game_registry.h"

// The component classes of the level controller, controls, cameras, pop-ups, item bar and HUD.
void registerLevelComponents(eng::Registry& registry) {
  (void)registry;
}
