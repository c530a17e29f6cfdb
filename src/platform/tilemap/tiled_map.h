// Tiled maps: the JSON form (.tmj) of the 2D level editor's maps, read into plain data.
//
// Read: orthogonal, finite maps; tile layers whose "data" is an array of tile numbers (the
// editor's CSV layer format) or a text of comma-separated numbers with "encoding": "csv";
// object layers with rectangles, points and tile objects; tilesets embedded in the map or
// in external JSON files (.tsj / .json), as one sheet picture or as a collection of
// pictures; custom properties of the map, layers, tilesets, tiles and objects. Picture and
// tileset paths are relative to the file that names them and must stay inside the asset
// folder. Anything else (group and image layers, base64 or compressed data, flipped
// tiles, rotated or non-rectangular objects, XML tilesets) is refused with a DataError
// naming the file, the line and what is wrong.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class Resources;

// A custom property: its type as the editor names it ("string", "int", "float", "bool",
// "color", "file", "object", "class") and its value: texts, numbers and booleans as such,
// colours and files as text, an object reference as the object's id, a class value as a
// JSON object.
struct TiledProperty {
  std::string type;
  nlohmann::json value;
};
using TiledProperties = std::map<std::string, TiledProperty, std::less<>>;

struct TiledTileset {
  int firstGid = 1;
  std::string name;
  std::string file;  // where it was defined, for messages
  int tileWidth = 0, tileHeight = 0;
  int tileCount = 0;
  int columns = 0;
  int margin = 0, spacing = 0;
  // A sheet: the resource path of its picture ("Sprites/Tiles/World1/tileset").
  std::string picture;
  // A collection of pictures: one per tile id, with its size in pixels.
  struct TilePicture {
    std::string picture;
    int width = 0, height = 0;
  };
  std::map<int, TilePicture> tilePictures;
  std::map<int, TiledProperties> tileProperties;
  TiledProperties properties;

  bool isCollection() const { return picture.empty(); }
  bool hasTile(int id) const;
  // Size in pixels of the picture piece a tile draws.
  int pieceWidth(int id) const;
  int pieceHeight(int id) const;
};

// A tile reference: which tileset and which tile of it.
struct TiledTile {
  const TiledTileset* tileset = nullptr;
  int id = -1;
  explicit operator bool() const { return tileset != nullptr; }
};

struct TiledTileLayer {
  std::string name;
  int line = 0;
  bool visible = true;
  float opacity = 1;
  int width = 0, height = 0;
  std::vector<uint32_t> gids;  // row by row from the top; 0 is an empty cell
  TiledProperties properties;
  uint32_t gidAt(int column, int row) const;
};

struct TiledObject {
  int id = 0;
  int line = 0;
  std::string name;
  std::string type;  // the template or kind it names: "type", or "class" where that is empty
  float x = 0, y = 0, width = 0, height = 0;  // pixels, y down; tile objects are anchored bottom-left
  bool point = false;
  uint32_t gid = 0;  // a tile object's tile, else 0
  TiledProperties properties;
};

struct TiledObjectLayer {
  std::string name;
  int line = 0;
  bool visible = true;
  std::vector<TiledObject> objects;
  TiledProperties properties;
};

struct TiledMap {
  // The largest map read, refused beyond: a level is some 60 x 11 cells, and a map loads in
  // time and memory that grow with its cells and objects.
  static constexpr long long kMaxCells = 65536;               // width x height: 256 x 256, 1024 x 64
  static constexpr long long kMaxLayerCells = 4 * kMaxCells;  // over all its tile layers
  static constexpr size_t kMaxObjects = 65536;                // over all its object layers

  std::string file;  // the map file, for messages
  int width = 0, height = 0;          // cells
  int tileWidth = 0, tileHeight = 0;  // pixels of a cell
  TiledProperties properties;
  std::vector<TiledTileset> tilesets;  // by first tile number
  std::vector<TiledTileLayer> tileLayers;
  std::vector<TiledObjectLayer> objectLayers;

  // The tile a cell's number names; empty for 0.
  TiledTile tile(uint32_t gid) const;
  // The object with this id, or nullptr.
  const TiledObject* object(int id) const;
};

// Reads <asset root>/<resourcePath>.tmj, for instance "levels/Level1", with its external
// tilesets; throws DataError.
TiledMap readTiledMap(const Resources& resources, std::string_view resourcePath);

// Parses the text of a map file; `mapFile` is its path inside the asset folder
// ("levels/Level1.tmj"), from which its pictures and tilesets are found; throws DataError.
TiledMap parseTiledMap(const Resources& resources, std::string_view mapFile, const std::string& text);

// A property's value or a fallback; a value of another kind is a DataError naming `where`.
std::string propertyText(const TiledProperties& p, std::string_view name, std::string fallback,
                         const std::string& file, int line);
int propertyInt(const TiledProperties& p, std::string_view name, int fallback, const std::string& file, int line);

}  // namespace eng
