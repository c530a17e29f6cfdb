/*
 * Fills the registry it is given, adding GameData itself and then passing the same registry to
 * each group's function in turn.
 */
#include "game_registry.h"

#include "shared/game_data.h"

void registerGameComponents(eng::Registry& registry) {
  registry.add<GameData>("GameData");
  registerHeroComponents(registry);
  registerBubbleComponents(registry);
  registerShooterComponents(registry);
  registerWalkerComponents(registry);
  registerLevelComponents(registry);
  registerMenuComponents(registry);
  registerStoryComponents(registry);
  registerPropComponents(registry);
}
