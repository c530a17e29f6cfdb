#include "game_registry.h"

// The level maps' scenes use only engine components (tile layers, colliders, sprites)
// and the game's templates, so nothing of the game is added here.
void registerLevelLoaderComponents(eng::Registry& registry) {
  (void)registry;
}
