#include "game_registry.h"

// The component classes of bubbles, enemy bubbles, enemies and their defeat.
void registerBubbleComponents(eng::Registry& registry) {
  (void)registry;
}
