// Tile maps: the Tiled map reader (tiled_map.h), the TileLayer drawing component
// (tile_layer.h), merged colliders (solid_cells.h) and maps as scene data (tilemap_scene.h).
#pragma once

#include "platform/registry.h"

namespace eng {

// "TileLayer".
void registerTilemapComponents(Registry& registry);

}  // namespace eng
