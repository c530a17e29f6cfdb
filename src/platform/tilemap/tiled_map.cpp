/*
 * Builds a TiledMap from the editor's JSON and refuses whatever the engine would not show as the
 * editor does, such as flipped tiles, layer offsets or rotated objects. parseTiledMap reads the
 * header, then the tilesets, embedded or from files of their own, and then the layers. That order
 * matters: layers are checked against the map's size, and tile numbers are looked up with
 * TiledMap::tile among the tilesets already read. The first fault ends the reading with an error,
 * so callers get a whole map or none.
 */
#include "platform/tilemap/tiled_map.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <set>

#include "platform/field_codec.h"
#include "platform/resources.h"
#include "platform/tilemap/tiled_json.h"

namespace eng {

namespace {
namespace fs = std::filesystem;
using namespace tiled;

// The top four bits of a cell's number flip or turn its tile (horizontally, vertically,
// diagonally, and the hexagonal turn); tiles here are drawn as they are.
constexpr uint32_t kFlipBits = 0xF0000000u;
// Objects lie within this many pixels of the map's corner (at 32 pixels a unit, far inside
// what the physics takes).
constexpr float kMaxObjectPixels = 1 << 24;

// --- tilesets ------------------------------------------------------------------------

void readTilesetBody(const Source& s, const Pointer& where, TiledTileset& t) {
  // For an embedded tileset this is the map's own file; for an external one it is the tileset
  // file, whose folder its picture paths start from.
  t.file = s.doc.file;
  t.name = readTextOr(s, where, "name", "");
  t.tileWidth = readInt(s, where, "tilewidth", 1);
  t.tileHeight = readInt(s, where, "tileheight", 1);
  t.tileCount = readInt(s, where, "tilecount", 0);
  // 0 passes here because only a tileset with a sheet picture needs columns; that case is checked
  // once the image is known.
  t.columns = readIntOr(s, where, "columns", 0, 0);
  t.margin = readIntOr(s, where, "margin", 0, 0);
  t.spacing = readIntOr(s, where, "spacing", 0, 0);
  t.properties = readProperties(s, where);
  if (const json* image = optional(s, where, "image")) {
    if (!image->is_string()) s.fail(where / "image", "\"image\" must be a text");
    t.picture = picturePath(s, where / "image", image->get<std::string>());
    if (t.columns < 1) s.fail(where / "columns", "a tileset sheet needs at least one column");
  }
  const json* tiles = optional(s, where, "tiles");
  if (!tiles) return;
  if (!tiles->is_array()) s.fail(where / "tiles", "\"tiles\" must be an array");
  for (size_t i = 0; i < tiles->size(); ++i) {
    Pointer tw = where / "tiles" / i;
    int id = readInt(s, tw, "id", 0);
    if (const json* image = optional(s, tw, "image")) {
      if (!t.isCollection()) s.fail(tw / "image", "a tile of a tileset sheet cannot have a picture of its own");
      if (!image->is_string()) s.fail(tw / "image", "\"image\" must be a text");
      // Keyed by tile id, since ids need not be consecutive here. The picture's size is required,
      // because pieceWidth and pieceHeight return it in place of the tileset's tile size.
      t.tilePictures[id] = {picturePath(s, tw / "image", image->get<std::string>()), readInt(s, tw, "imagewidth", 1),
                            readInt(s, tw, "imageheight", 1)};
    }
    if (optional(s, tw, "animation")) s.fail(tw / "animation", "animated tiles are not supported");
    TiledProperties props = readProperties(s, tw);
    // Only tiles with properties get an entry, so finding an id here means that it has at least
    // one.
    if (!props.empty()) t.tileProperties[id] = std::move(props);
  }
}

TiledTileset readTileset(const Resources& res, const Source& map, const Pointer& where) {
  TiledTileset t;
  // Read from the map even for an external tileset: the number says where this map places the
  // tiles, and several maps can use one tileset file at different numbers.
  t.firstGid = readInt(map, where, "firstgid", 1);
  const json* source = optional(map, where, "source");
  if (!source) {
    readTilesetBody(map, where, t);
    return t;
  }
  if (!source->is_string()) map.fail(where / "source", "\"source\" must be a text");
  std::string file = resolvePath(map, where / "source", source->get<std::string>());
  std::string ext = fs::path(file).extension().string();
  if (ext != ".tsj" && ext != ".json")
    map.fail(where / "source", "the tileset '" + source->get<std::string>() + "' must be a JSON tileset (.tsj)");
  std::string text;
  try {
    std::string path = res.filePath(file, "");
    text = Resources::readText(path, path);
  } catch (const DataError& e) {
    // The tileset's read error is reported at the map's "source" entry, the place that names the
    // file.
    map.fail(where / "source", "cannot read the tileset '" + source->get<std::string>() + "': " + e.reason);
  }
  // A Source of its own makes errors in the body name the tileset file and its line, and makes
  // picture paths start from the tileset's folder, not the map's.
  Source ts = parseSource(res, file, text);
  readTilesetBody(ts, Pointer(""), t);
  return t;
}

// --- layers --------------------------------------------------------------------------

std::vector<uint32_t> readCells(const Source& s, const Pointer& where, size_t count) {
  std::string encoding = readTextOr(s, where, "encoding", "csv");
  if (encoding != "csv")
    s.fail(where / "encoding", "tile data in '" + encoding + "' is not supported: save the map with CSV tile layers");
  // An empty "compression" is accepted as none.
  if (optional(s, where, "compression") && readTextOr(s, where, "compression", "") != "")
    s.fail(where / "compression", "compressed tile data is not supported");
  const json* data = optional(s, where, "data");
  if (!data) s.fail(where, "a tile layer needs \"data\"");
  std::vector<uint32_t> cells;
  if (data->is_array()) {
    for (size_t i = 0; i < data->size(); ++i) {
      const json& v = (*data)[i];
      // Negative numbers and fractions are not unsigned and fail here. The range is tested on the
      // wide value, because get<uint32_t> would cut a larger number down without an error.
      if (!v.is_number_unsigned() || v.get<unsigned long long>() > 0xFFFFFFFFull)
        s.fail(where / "data" / i, "a cell must hold a tile number (0 for none)");
      cells.push_back(v.get<uint32_t>());
    }
  } else if (data->is_string()) {
    const std::string& text = data->get_ref<const std::string&>();
    size_t pos = 0;
    // Splits at commas and drops blanks and line breaks, so "1,2,\n3" gives 1, 2, 3. An empty
    // item, as in "1,,2", is refused, but a comma that is the very last character ends the loop
    // without another item.
    while (pos < text.size()) {
      size_t comma = text.find(',', pos);
      std::string item = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
      item.erase(std::remove_if(item.begin(), item.end(), [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }),
                 item.end());
      // The order keeps std::stoull from throwing: it sees only digits, at most ten of them.
      // 4294967295 is the largest number taken; 9999999999 also has ten digits but fails the last
      // test.
      if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos || item.size() > 10 ||
          std::stoull(item) > 0xFFFFFFFFull)
        s.fail(where / "data", "the cell '" + item + "' is not a tile number");
      cells.push_back(static_cast<uint32_t>(std::stoull(item)));
      if (comma == std::string::npos) break;
      pos = comma + 1;
    }
  } else {
    s.fail(where / "data", "\"data\" must be an array of tile numbers");
  }
  // gidAt indexes `gids` by column and row without looking at its size, so the count must match
  // the layer's size exactly.
  if (cells.size() != count)
    s.fail(where / "data", "the layer has " + std::to_string(cells.size()) + " cells, its size needs " +
                               std::to_string(count));
  return cells;
}

// A missing key counts as the neutral value, which is 0 for an offset and 1 for parallax, so only
// a setting that would move the layer is refused.
void refuseOffsets(const Source& s, const Pointer& where) {
  for (const char* key : {"offsetx", "offsety"})
    if (readFloatOr(s, where, key, 0) != 0) s.fail(where / key, "layer offsets are not supported");
  for (const char* key : {"parallaxx", "parallaxy"})
    if (readFloatOr(s, where, key, 1) != 1) s.fail(where / key, "layer parallax is not supported");
}

// Needs the map's size and tilesets to be read already. A layer must be as large as the map, so a
// cell has the same column and row in every tile layer.
TiledTileLayer readTileLayer(const Source& s, const Pointer& where, const TiledMap& map) {
  TiledTileLayer l;
  l.name = readTextOr(s, where, "name", "");
  l.line = s.line(where);
  l.visible = readBoolOr(s, where, "visible", true);
  l.opacity = readFloatOr(s, where, "opacity", 1);
  l.width = readInt(s, where, "width", 1);
  l.height = readInt(s, where, "height", 1);
  if (l.width != map.width || l.height != map.height)
    s.fail(where, "the layer '" + l.name + "' is " + std::to_string(l.width) + "x" + std::to_string(l.height) +
                      " cells, the map " + std::to_string(map.width) + "x" + std::to_string(map.height));
  // INT_MIN as the least value lets a negative start through to this test, which then gives the
  // clearer message.
  if (readIntOr(s, where, "x", INT_MIN, 0) != 0 || readIntOr(s, where, "y", INT_MIN, 0) != 0)
    s.fail(where, "a tile layer must start at the map's corner");
  refuseOffsets(s, where);
  l.properties = readProperties(s, where);
  l.gids = readCells(s, where, size_t(l.width) * size_t(l.height));
  // Cells lie row by row, so the index gives the place for the message: in a layer 10 wide, i = 23
  // is column 3, row 2.
  for (size_t i = 0; i < l.gids.size(); ++i) {
    uint32_t gid = l.gids[i];
    std::string cell = "cell (column " + std::to_string(i % l.width) + ", row " + std::to_string(i / l.width) + ")";
    // Tested before the look-up, because tile() finds nothing for a number with these bits and the
    // message would wrongly blame a missing tileset.
    if (gid & kFlipBits) s.fail(where / "data" / i, cell + " has a flipped or turned tile; tiles are drawn unturned");
    if (gid && !map.tile(gid)) s.fail(where / "data" / i, cell + " names tile " + std::to_string(gid) + " of no tileset");
  }
  return l;
}

TiledObject readObject(const Source& s, const Pointer& where, int line, const TiledMap& map) {
  TiledObject o;
  o.id = readInt(s, where, "id", 0);
  o.line = line;
  o.name = readTextOr(s, where, "name", "");
  o.type = readTextOr(s, where, "type", "");
  // The class name may stand under either key; "type" wins when it is not empty.
  if (o.type.empty()) o.type = readTextOr(s, where, "class", "");
  o.x = readFloatOr(s, where, "x", 0);
  o.y = readFloatOr(s, where, "y", 0);
  o.width = readFloatOr(s, where, "width", 0);
  o.height = readFloatOr(s, where, "height", 0);
  o.point = readBoolOr(s, where, "point", false);
  std::string what = "the object " + std::to_string(o.id) + (o.name.empty() ? "" : " '" + o.name + "'");
  if (readFloatOr(s, where, "rotation", 0) != 0) s.fail(where / "rotation", what + " is rotated; only upright objects are read");
  // A shape key set to false counts as absent; any other value, even an empty object, marks a
  // shape that is not read.
  for (const char* shape : {"ellipse", "polygon", "polyline", "text"})
    if (optional(s, where, shape) && !(s.at(where)[shape].is_boolean() && !s.at(where)[shape].get<bool>()))
      s.fail(where / shape, what + " is a " + std::string(shape) + "; only rectangles, points and tile objects are read");
  if (optional(s, where, "template")) s.fail(where / "template", what + " uses an object template file; they are not read");
  if (o.width < 0 || o.height < 0) s.fail(where, what + " has a negative size");
  // Checked value by value: the limit of 16777216 pixels is 524288 world units, and up to there a
  // float still holds every whole pixel.
  for (float v : {o.x, o.y, o.width, o.height})
    if (std::fabs(v) > kMaxObjectPixels)
      s.fail(where, what + " reaches beyond " + std::to_string(int(kMaxObjectPixels)) + " pixels from the map's corner");
  if (const json* gid = optional(s, where, "gid")) {
    if (!gid->is_number_unsigned() || gid->get<unsigned long long>() > 0xFFFFFFFFull)
      s.fail(where / "gid", "\"gid\" must be a tile number");
    o.gid = gid->get<uint32_t>();
    if (o.gid & kFlipBits) s.fail(where / "gid", what + " shows a flipped tile; tiles are drawn unturned");
    // A gid of 0 is refused here as well, since tile(0) finds nothing. In a tile layer 0 means an
    // empty cell; an object without a tile must leave the key out.
    if (!map.tile(o.gid)) s.fail(where / "gid", what + " names tile " + std::to_string(o.gid) + " of no tileset");
  }
  o.properties = readProperties(s, where);
  return o;
}

TiledObjectLayer readObjectLayer(const Source& s, const Pointer& where, const TiledMap& map) {
  TiledObjectLayer l;
  l.name = readTextOr(s, where, "name", "");
  l.line = s.line(where);
  l.visible = readBoolOr(s, where, "visible", true);
  refuseOffsets(s, where);
  l.properties = readProperties(s, where);
  const json* objects = optional(s, where, "objects");
  if (!objects) return l;
  if (!objects->is_array()) s.fail(where / "objects", "\"objects\" must be an array");
  // The lines of all objects in one pass: one look-up each would go over the text anew.
  std::vector<int> lines = jsonElementLines(s.doc.text, where / "objects");
  // Gives every object an entry, so lines[i] is in range even if fewer lines were found; the rest
  // get the layer's line.
  lines.resize(objects->size(), l.line);
  for (size_t i = 0; i < objects->size(); ++i) l.objects.push_back(readObject(s, where / "objects" / i, lines[i], map));
  return l;
}

// Tile and object layers go into separate lists, each in file order, so how the two kinds
// alternate in the file is not kept in those lists.
void readLayers(const Source& s, TiledMap& map) {
  const json* layers = optional(s, Pointer(""), "layers");
  if (!layers || !layers->is_array()) s.fail(Pointer(""), "a map needs a \"layers\" array");
  std::set<int> objectIds;
  size_t objects = 0;
  for (size_t i = 0; i < layers->size(); ++i) {
    Pointer where = Pointer("/layers") / i;
    std::string type = readTextOr(s, where, "type", "");
    if (type == "tilelayer") {
      // Counts the layer about to be read, so an oversized map is refused before its cells are
      // parsed. All layers have the map's size: the third layer of a 1000 x 1000 map is tested as
      // 3000000 cells. The cast keeps the product from overflowing int.
      if (static_cast<long long>(map.tileLayers.size() + 1) * map.width * map.height > TiledMap::kMaxLayerCells)
        s.fail(where, "the tile layers hold more than " + std::to_string(TiledMap::kMaxLayerCells) + " cells in all");
      map.tileLayers.push_back(readTileLayer(s, where, map));
    } else if (type == "objectgroup") {
      map.objectLayers.push_back(readObjectLayer(s, where, map));
      objects += map.objectLayers.back().objects.size();
      if (objects > TiledMap::kMaxObjects)
        s.fail(where, "the map has more than " + std::to_string(TiledMap::kMaxObjects) + " objects");
      // Ids must be unique across all object layers, not just within one, because TiledMap::object
      // looks through them all and returns the first match.
      for (const TiledObject& o : map.objectLayers.back().objects)
        if (!objectIds.insert(o.id).second) s.fail(where, "two objects have the id " + std::to_string(o.id));
    } else {
      s.fail(where / "type", "layers of type '" + type + "' are not read: use tile and object layers only");
    }
  }
}

}  // namespace

// --- TiledTileset, TiledTileLayer, TiledMap --------------------------------------------

bool TiledTileset::hasTile(int id) const {
  // A collection may have gaps in its ids, so only ids with a picture exist; a sheet has every id
  // from 0 to tileCount - 1.
  if (id < 0) return false;
  return isCollection() ? tilePictures.count(id) > 0 : id < tileCount;
}

// Tiles of a sheet have no picture of their own and so get the common tile size. An unknown id
// gets it too; hasTile is the test for existence.
int TiledTileset::pieceWidth(int id) const {
  auto it = tilePictures.find(id);
  return it != tilePictures.end() ? it->second.width : tileWidth;
}

int TiledTileset::pieceHeight(int id) const {
  auto it = tilePictures.find(id);
  return it != tilePictures.end() ? it->second.height : tileHeight;
}

// Outside the grid the answer is 0, the same as for an empty cell, so callers can ask for
// neighbours at the edges.
uint32_t TiledTileLayer::gidAt(int column, int row) const {
  if (column < 0 || row < 0 || column >= width || row >= height) return 0;
  return gids[size_t(row) * size_t(width) + size_t(column)];
}

// A tile number belongs to the tileset with the highest firstGid not above it, whatever order the
// tilesets are listed in. With firstGid 1 and 101, gid 105 is id 4 of the second. If the first has
// only 50 tiles, gid 60 becomes its id 59, which it lacks, and the result is empty. The result
// points into `tilesets`, so it must not outlive that list or a change to it.
TiledTile TiledMap::tile(uint32_t gid) const {
  if (gid == 0 || (gid & kFlipBits)) return {};
  const TiledTileset* found = nullptr;
  for (const TiledTileset& t : tilesets)
    if (uint32_t(t.firstGid) <= gid && (!found || t.firstGid > found->firstGid)) found = &t;
  if (!found) return {};
  int id = int(gid - uint32_t(found->firstGid));
  if (!found->hasTile(id)) return {};
  return {found, id};
}

// Searches layer by layer and returns null for an unknown id. The pointer leads into the map's own
// lists and lasts no longer than they do.
const TiledObject* TiledMap::object(int id) const {
  for (const TiledObjectLayer& l : objectLayers)
    for (const TiledObject& o : l.objects)
      if (o.id == id) return &o;
  return nullptr;
}

// --- reading -------------------------------------------------------------------------

TiledMap parseTiledMap(const Resources& resources, std::string_view mapFile, const std::string& text) {
  Source s = parseSource(resources, mapFile, text);
  Pointer top("");
  TiledMap map;
  map.file = s.doc.file;
  std::string type = readTextOr(s, top, "type", "map");
  if (type != "map") s.fail(top / "type", "expected a map, found a '" + type + "'");
  std::string orientation = readTextOr(s, top, "orientation", "");
  if (orientation != "orthogonal") s.fail(top / "orientation", "only orthogonal maps are read, not '" + orientation + "'");
  if (readBoolOr(s, top, "infinite", false)) s.fail(top / "infinite", "infinite maps are not read: give the map a fixed size");
  map.width = readInt(s, top, "width", 1);
  map.height = readInt(s, top, "height", 1);
  // Each side may be up to 1048576, so the product needs long long.
  if (map.width * static_cast<long long>(map.height) > TiledMap::kMaxCells)
    s.fail(top, "the map is " + std::to_string(map.width) + " x " + std::to_string(map.height) +
                    " cells; a map has at most " + std::to_string(TiledMap::kMaxCells));
  map.tileWidth = readInt(s, top, "tilewidth", 1);
  map.tileHeight = readInt(s, top, "tileheight", 1);
  map.properties = readProperties(s, top);
  // A map without tilesets is accepted, but then any cell or object that names a tile fails in
  // readLayers.
  if (const json* sets = optional(s, top, "tilesets")) {
    if (!sets->is_array()) s.fail(top / "tilesets", "\"tilesets\" must be an array");
    for (size_t i = 0; i < sets->size(); ++i) map.tilesets.push_back(readTileset(resources, s, Pointer("/tilesets") / i));
  }
  // Comes after the tilesets, since cells and tile objects are checked against them while being
  // read.
  readLayers(s, map);
  return map;
}

// Takes the path without its extension. The extension is added again for parseTiledMap, which
// expects the file's path inside the asset root and takes the folder for relative paths from it.
TiledMap readTiledMap(const Resources& resources, std::string_view resourcePath) {
  std::string file = resources.filePath(resourcePath, ".tmj");
  std::string text = Resources::readText(file, file);
  return parseTiledMap(resources, std::string(resourcePath) + ".tmj", text);
}

// The fallback serves only for a missing property; one of the wrong kind throws, with the caller's
// file and line. The JSON value is tested and not the declared type, so "color" and "file"
// properties are read as texts too.
std::string propertyText(const TiledProperties& p, std::string_view name, std::string fallback, const std::string& file,
                         int line) {
  auto it = p.find(name);
  if (it == p.end()) return fallback;
  if (!it->second.value.is_string())
    throw DataError(file, line, "the property '" + std::string(name) + "' must be a text");
  return it->second.value.get<std::string>();
}

int propertyInt(const TiledProperties& p, std::string_view name, int fallback, const std::string& file, int line) {
  auto it = p.find(name);
  if (it == p.end()) return fallback;
  // A number written with a fraction, even 3.0, is not an integer to the JSON library and is
  // refused. An "object" property passes and yields the object's id.
  if (!it->second.value.is_number_integer())
    throw DataError(file, line, "the property '" + std::string(name) + "' must be a whole number");
  try {
    return detail::readNumber<int>(it->second.value);
  } catch (const FieldError& e) {
    // Rethrown as a DataError, so that a number readNumber refuses is also reported with file,
    // line and property name.
    throw DataError(file, line, "the property '" + std::string(name) + "': " + e.what());
  }
}

}  // namespace eng
