#include "game_registry.h"

// The component classes of the Hero, his dying figure, the fader, the music and sound fades.
void registerHeroComponents(eng::Registry& registry) {
  (void)registry;
}
