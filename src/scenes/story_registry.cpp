#include "game_registry.h"

// The component classes of the intro story, its actors and sound, and the market.
void registerStoryComponents(eng::Registry& registry) {
  (void)registry;
}
