#include "platform/tilemap/tilemap_scene.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/render/graphics.h"
#include "platform/resources.h"
#include "platform/tilemap/solid_cells.h"

namespace eng {

namespace {
using json = nlohmann::json;
constexpr float kPixelsPerUnit = Graphics::kPixelsPerUnit;

// What one TileLayer component draws: a picture cut into pieces of one size.
struct PieceSheet {
  std::string picture;
  int columns = 1, pieceWidth = 0, pieceHeight = 0, margin = 0, spacing = 0;
  auto key() const { return std::tie(picture, columns, pieceWidth, pieceHeight, margin, spacing); }
  bool operator<(const PieceSheet& o) const { return key() < o.key(); }
};

// The sheet a tile is drawn from and its piece index there.
std::pair<PieceSheet, int> pieceOf(const TiledTile& t) {
  const TiledTileset& set = *t.tileset;
  if (!set.isCollection())
    return {{set.picture, set.columns, set.tileWidth, set.tileHeight, set.margin, set.spacing}, t.id};
  const auto& pic = set.tilePictures.at(t.id);
  return {{pic.picture, 1, pic.width, pic.height, 0, 0}, 0};
}

json tileLayerComponent(const TiledMap& map, const TiledTileLayer& layer, const PieceSheet& sheet,
                        std::vector<int> tiles, int sortingOrder) {
  json c = {{"type", "TileLayer"},         {"picture", sheet.picture},       {"columns", sheet.columns},
            {"pieceWidth", sheet.pieceWidth}, {"pieceHeight", sheet.pieceHeight}, {"margin", sheet.margin},
            {"spacing", sheet.spacing},     {"cellWidth", map.tileWidth},     {"cellHeight", map.tileHeight},
            {"width", layer.width},         {"height", layer.height},         {"tiles", std::move(tiles)},
            {"sortingOrder", sortingOrder}, {"color", {1, 1, 1, std::clamp(layer.opacity, 0.0f, 1.0f)}}};
  if (!layer.visible) c["enabled"] = false;
  return c;
}

// `topInset` pixels come off the box's top: water that kills only once one is in it, not
// while one stands on the bank beside it.
json colliderComponent(const SolidBox& b, int topInset) {
  int top = b.top + std::clamp(topInset, 0, b.height - 1);
  float w = float(b.width) / kPixelsPerUnit, h = float(b.top + b.height - top) / kPixelsPerUnit;
  float x = float(b.left) / kPixelsPerUnit + w / 2, y = -(float(top) / kPixelsPerUnit + h / 2);
  return {{"type", "BoxCollider"}, {"size", {w, h}}, {"offset", {x, y}}};
}
}  // namespace

Vec2 MapPlacement::toWorld(Vec2 mapPixel) const {
  return {topLeft.x + mapPixel.x / kPixelsPerUnit, topLeft.y - mapPixel.y / kPixelsPerUnit};
}

json tileLayerObject(const TiledMap& map, const TiledTileLayer& layer, const MapPlacement& at) {
  int sortingOrder = propertyInt(layer.properties, "sortingOrder", 0, map.file, layer.line);
  std::string physicsLayer = propertyText(layer.properties, "layer", "", map.file, layer.line);
  int topInset = propertyInt(layer.properties, "colliderTopInset", 0, map.file, layer.line);
  size_t cells = layer.gids.size();
  std::map<PieceSheet, std::vector<int>> sheets;
  std::vector<int> solidHeight(cells, 0);
  for (size_t i = 0; i < cells; ++i) {
    TiledTile t = map.tile(layer.gids[i]);
    if (!t) continue;
    auto [sheet, piece] = pieceOf(t);
    auto& tiles = sheets[sheet];
    if (tiles.empty()) tiles.assign(cells, -1);
    tiles[i] = piece;
    solidHeight[i] = std::min(sheet.pieceHeight, map.tileHeight);
  }
  json components = json::array();
  for (auto& [sheet, tiles] : sheets)
    components.push_back(tileLayerComponent(map, layer, sheet, std::move(tiles), sortingOrder));
  json o = {{"name", layer.name}, {"position", {at.topLeft.x, at.topLeft.y, 0}}};
  if (!physicsLayer.empty()) {
    o["layer"] = physicsLayer;
    // One static body carries all the layer's boxes, and it comes first, so each box finds
    // its body at once: the load stays linear in the map's cells however many boxes there are.
    components.insert(components.begin(), json{{"type", "Body"}, {"bodyType", "static"}});
    auto solid = [&](int column, int row) { return solidHeight[size_t(row) * size_t(layer.width) + size_t(column)]; };
    for (const SolidBox& b : mergeSolidCells(layer.width, layer.height, map.tileWidth, map.tileHeight, solid))
      components.push_back(colliderComponent(b, topInset));
  }
  o["components"] = std::move(components);
  return o;
}

Vec2 objectCentre(const TiledObject& o, const MapPlacement& at) {
  if (o.point) return at.toWorld({o.x, o.y});
  float top = o.gid ? o.y - o.height : o.y;
  return at.toWorld({o.x + o.width / 2, top + o.height / 2});
}

Vec2 objectSize(const TiledObject& o) {
  if (o.point) return {0, 0};
  return {o.width / kPixelsPerUnit, o.height / kPixelsPerUnit};
}

}  // namespace eng
