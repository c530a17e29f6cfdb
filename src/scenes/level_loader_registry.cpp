#include "game_registry.h"
#include "platform/tilemap/tilemap.h"

// The component classes the level maps' scenes use: the engine's tile layers, until the
// engine's own registration names them.
void registerLevelLoaderComponents(eng::Registry& registry) {
  if (!registry.find("TileLayer")) eng::registerTilemapComponents(registry);
}
