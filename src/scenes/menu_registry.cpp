#include "game_registry.h"

// The component classes of the loading scene, the menu, the level selection, the end and the credits.
void registerMenuComponents(eng::Registry& registry) {
  (void)registry;
}
