/*
 * Registers the tile drawing component under its scene data name.
 */
#include "platform/tilemap/tilemap.h"

#include "platform/tilemap/tile_layer.h"

namespace eng {

void registerTilemapComponents(Registry& registry) { registry.add<TileLayer>("TileLayer"); }

}  // namespace eng
