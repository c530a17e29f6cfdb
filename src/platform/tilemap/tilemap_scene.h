// A Tiled map's parts as scene data (the JSON shape at the top of scene_loader.h): tile
// layers become objects with TileLayer components and merged box colliders, and map
// points become world points.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/math.h"
#include "platform/tilemap/tiled_map.h"

namespace eng {

// Where a map lies in the world: the world point of its top-left corner. Map pixels are
// world units at Graphics::kPixelsPerUnit, y turned up.
struct MapPlacement {
  Vec2 topLeft;
  Vec2 toWorld(Vec2 mapPixel) const;
};

// The scene object of a tile layer, named after it and placed at the map's corner: one
// TileLayer per picture its tiles come from (drawn by the layer property "sortingOrder",
// hidden when the layer is hidden in the editor, its opacity as the tint's alpha). When
// the layer has the text property "layer", the object goes on that physics layer and its
// tiles are solid: merged static box colliders, each tile solid from its cell's bottom up
// to the height of its picture (at most the cell). Throws DataError naming the map.
nlohmann::json tileLayerObject(const TiledMap& map, const TiledTileLayer& layer, const MapPlacement& at);

// An object's centre in the world: a point's point, the middle of a rectangle or of a tile
// object (which the editor anchors by its bottom-left corner).
Vec2 objectCentre(const TiledObject& o, const MapPlacement& at);
// An object's size in world units (0 x 0 for points).
Vec2 objectSize(const TiledObject& o);

}  // namespace eng
