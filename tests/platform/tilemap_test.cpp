// Tile maps: reading Tiled JSON maps (tile and object layers, embedded and external
// tilesets, properties, type and class), refusing what is not read with file and line,
// merging solid cells into boxes, tile layers as scene objects that bodies stand on, and a
// tile layer drawn among the sprites in their drawing order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/render.h"
#include "platform/render/sprite.h"
#include "platform/resources.h"
#include "platform/tilemap/object_fields.h"
#include "platform/tilemap/solid_cells.h"
#include "platform/tilemap/tile_layer.h"
#include "platform/tilemap/tiled_map.h"
#include "platform/tilemap/tilemap.h"
#include "platform/tilemap/tilemap_scene.h"
#include "platform/world.h"
#include "support/temp_assets.h"
#include "support/window_without_display.h"

namespace {

using json = nlohmann::json;
using eng::Vec2;

// A 4 x 3 map: a sheet tileset (8 tiles) embedded, a collection tileset in a .tsj file
// next to it, a ground layer and an object layer.
json baseMap() {
  // Tile numbers count on across tilesets: 1 to 8 are the sheet's tiles, 9 is the water and 10 the
  // spikes of props.tsj; 0 is an empty cell. The tests reach into this map by position, such as
  // data[8] or objects[2], so adding or reordering entries shifts what they change.
  return json::parse(R"({
    "type": "map", "orientation": "orthogonal", "infinite": false,
    "width": 4, "height": 3, "tilewidth": 32, "tileheight": 32,
    "properties": [{"name": "world", "type": "int", "value": 1}],
    "tilesets": [
      {"firstgid": 1, "name": "ground", "image": "../Sprites/Tiles/sheet.png", "imagewidth": 128, "imageheight": 64,
       "tilewidth": 32, "tileheight": 32, "tilecount": 8, "columns": 4, "margin": 0, "spacing": 0},
      {"firstgid": 9, "source": "props.tsj"}
    ],
    "layers": [
      {"type": "tilelayer", "name": "Ground", "width": 4, "height": 3, "x": 0, "y": 0, "visible": true, "opacity": 1,
       "properties": [{"name": "layer", "type": "string", "value": "Platform"}, {"name": "sortingOrder", "type": "int", "value": 3}],
       "data": [0, 0, 0, 0,
                0, 0, 9, 10,
                2, 3, 3, 4]},
      {"type": "objectgroup", "name": "Things", "objects": [
        {"id": 1, "name": "Wall", "type": "Splitter", "x": 0, "y": 0, "width": 16, "height": 96, "rotation": 0},
        {"id": 2, "name": "Magnet", "class": "Marker", "point": true, "x": 48, "y": 16, "width": 0, "height": 0},
        {"id": 3, "name": "", "type": "Prefabs/Characters/Walker", "x": 64, "y": 64, "width": 32, "height": 32, "gid": 9,
         "properties": [{"name": "Enemy/MoveSpeed", "type": "float", "value": 1.5},
                        {"name": "IsMoving", "type": "bool", "value": false},
                        {"name": "tint", "type": "color", "value": "#ff00ff00"},
                        {"name": "friend", "type": "object", "value": 2}]}
      ]}
    ]})");
}

json propsTileset() {
  // Each tile has a picture of its own, hence 0 columns. The spikes are 16 pixels high in a
  // 32-pixel cell, which later makes them a half-height collider.
  return json::parse(R"({"type": "tileset", "name": "props", "tilewidth": 32, "tileheight": 32, "tilecount": 2,
    "columns": 0, "tiles": [
      {"id": 0, "image": "../Sprites/Objects/water.png", "imagewidth": 32, "imageheight": 32},
      {"id": 1, "image": "../Sprites/Objects/spikes.png", "imagewidth": 32, "imageheight": 16,
       "properties": [{"name": "deadly", "type": "bool", "value": true}]}]})");
}

// Maps are written into a temporary asset folder and read back through Resources, so paths, the
// external tileset and line numbers go the same way as for real files.
class TilemapTest : public ::testing::Test {
 protected:
  // Must stay above resources, which is built from this folder's root.
  testing_support::TempAssets assets;
  eng::Resources resources{assets.root()};

  void writeMap(const json& map, const std::string& name = "levels/Test") {
    assets.write(name + ".tmj", map.dump(2));
    assets.write("levels/props.tsj", propsTileset().dump(2));
  }
  // levels/Test is refused, as it reads or as its first tile layer becomes scene data, with
  // `message` in the reason and the map named (and a line past the first, when `namesLine`).
  void expectRefused(const std::string& what, const std::string& message, bool namesLine) {
    try {
      eng::TiledMap m = eng::readTiledMap(resources, "levels/Test");
      // Some faults may only show when the layer is turned into scene data, so both steps run
      // inside the try. at(0) needs a tile layer: a map read without one would throw out_of_range
      // and not DataError.
      eng::tileLayerObject(m, m.tileLayers.at(0), {});
      ADD_FAILURE() << what << ": read without complaint";
    } catch (const eng::DataError& e) {
      EXPECT_NE(e.reason.find(message), std::string::npos) << what << ": " << e.what();
      EXPECT_NE(e.file.find("levels/Test.tmj"), std::string::npos) << what << ": " << e.file;
      if (namesLine) {
        EXPECT_GT(e.line, 1) << what;
      }
    }
  }
  eng::TiledMap read(const json& map) {
    writeMap(map);
    return eng::readTiledMap(resources, "levels/Test");
  }
};

// --- reading -------------------------------------------------------------------------

TEST_F(TilemapTest, ReadsLayersTilesetsObjectsAndProperties) {
  eng::TiledMap m = read(baseMap());
  EXPECT_EQ(m.width, 4);
  EXPECT_EQ(m.tileHeight, 32);
  EXPECT_EQ(m.properties.at("world").value, 1);
  ASSERT_EQ(m.tilesets.size(), 2u);
  // The path is resolved from the map's folder: "../Sprites/Tiles/sheet.png" seen from levels/
  // becomes "Sprites/Tiles/sheet", without its ending.
  EXPECT_EQ(m.tilesets[0].picture, "Sprites/Tiles/sheet");
  EXPECT_TRUE(m.tilesets[1].isCollection());
  EXPECT_EQ(m.tilesets[1].tilePictures.at(1).picture, "Sprites/Objects/spikes");
  // The height of this tile's own picture, not the tileset's tile height of 32.
  EXPECT_EQ(m.tilesets[1].pieceHeight(1), 16);
  EXPECT_EQ(m.tilesets[1].tileProperties.at(1).at("deadly").value, true);

  ASSERT_EQ(m.tileLayers.size(), 1u);
  const eng::TiledTileLayer& ground = m.tileLayers[0];
  EXPECT_EQ(ground.properties.at("layer").value, "Platform");
  // Column first, then row: cell (3, 2) is entry 2 * 4 + 3 = 11 of the data, the last one.
  EXPECT_EQ(ground.gidAt(3, 2), 4u);
  EXPECT_EQ(ground.gidAt(4, 2), 0u) << "outside the grid is empty";
  // Cell (3, 1) holds 10; less the second tileset's first number, 9, that is its tile 1, the
  // spikes.
  eng::TiledTile spikes = m.tile(ground.gidAt(3, 1));
  ASSERT_TRUE(spikes);
  // The result points into the map's own tilesets, so it is valid only while the map is there and
  // that list is unchanged.
  EXPECT_EQ(spikes.tileset, &m.tilesets[1]);
  EXPECT_EQ(spikes.id, 1);
  // A number in the sheet's range: 3 - 1 = 2.
  EXPECT_EQ(m.tile(3).id, 2);

  ASSERT_EQ(m.objectLayers.size(), 1u);
  const auto& objects = m.objectLayers[0].objects;
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[0].type, "Splitter");
  EXPECT_EQ(objects[1].type, "Marker") << "class is read where type is not given";
  EXPECT_TRUE(objects[1].point);
  EXPECT_EQ(objects[2].gid, 9u);
  EXPECT_EQ(objects[2].properties.at("Enemy/MoveSpeed").value, 1.5);
  EXPECT_EQ(objects[2].properties.at("IsMoving").value, false);
  // A colour stays the text that was written, and a reference to an object stays that object's id:
  // 2 is the Magnet.
  EXPECT_EQ(objects[2].properties.at("tint").value, "#ff00ff00");
  EXPECT_EQ(objects[2].properties.at("friend").type, "object");
  EXPECT_EQ(objects[2].properties.at("friend").value, 2);
  // Each object remembers its line in the file, so a later fault can name the place.
  EXPECT_GT(objects[2].line, objects[0].line);
  // Looked up by id and not by position: id 2 sits at index 1.
  EXPECT_EQ(m.object(2), &objects[1]);
}

TEST_F(TilemapTest, ReadsCsvTextDataLikeArrays) {
  json map = baseMap();
  map["layers"][0]["encoding"] = "csv";
  // Line breaks after the commas are accepted. The cells come out in the same order as from an
  // array, row by row from the top.
  map["layers"][0]["data"] = "0,0,0,0,\n0,0,9,10,\n2,3,3,4";
  eng::TiledMap m = read(map);
  EXPECT_EQ(m.tileLayers[0].gids, (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 9, 10, 2, 3, 3, 4}));
}

TEST_F(TilemapTest, RefusesWhatItDoesNotReadNamingFileLineAndFault) {
  struct Case {
    const char* what;
    // Spoils one thing in a fresh base map, so that the fault named can only come from that
    // change.
    std::function<void(json&)> change;
    const char* message;
  };
  // Entry 8 of the data is the first cell of the bottom row. 0x80000002 is tile 2 with the highest
  // bit set, which Tiled uses for a tile flipped sideways. 40 lies past the last tile number, 10.
  // Erasing one cell leaves 11, while 4 x 3 needs 12.
  const Case cases[] = {
      {"isometric", [](json& m) { m["orientation"] = "isometric"; }, "only orthogonal maps"},
      {"infinite", [](json& m) { m["infinite"] = true; }, "infinite maps"},
      {"base64 data", [](json& m) { m["layers"][0]["encoding"] = "base64"; m["layers"][0]["data"] = "AAAA"; }, "CSV tile layers"},
      {"group layer", [](json& m) { m["layers"].push_back({{"type", "group"}, {"name", "G"}, {"layers", json::array()}}); }, "type 'group'"},
      {"flipped tile", [](json& m) { m["layers"][0]["data"][8] = 0x80000002u; }, "flipped or turned"},
      {"unknown tile", [](json& m) { m["layers"][0]["data"][8] = 40; }, "tile 40 of no tileset"},
      {"short data", [](json& m) { m["layers"][0]["data"].erase(0); }, "has 11 cells, its size needs 12"},
      {"rotated object", [](json& m) { m["layers"][1]["objects"][0]["rotation"] = 90; }, "is rotated"},
      {"ellipse", [](json& m) { m["layers"][1]["objects"][0]["ellipse"] = true; }, "is a ellipse"},
      {"picture outside", [](json& m) { m["tilesets"][0]["image"] = "../../elsewhere/sheet.png"; }, "leaves the asset folder"},
      {"XML tileset", [](json& m) { m["tilesets"][1]["source"] = "props.tsx"; }, "must be a JSON tileset"},
      {"bad property", [](json& m) { m["layers"][1]["objects"][2]["properties"][0]["type"] = "vector"; }, "unknown property type"},
      {"property value", [](json& m) { m["layers"][1]["objects"][2]["properties"][1]["value"] = "no"; }, "is not a bool"},
      {"duplicate ids", [](json& m) { m["layers"][1]["objects"][1]["id"] = 1; }, "two objects have the id 1"},
  };
  for (const Case& c : cases) {
    json map = baseMap();
    c.change(map);
    writeMap(map);
    expectRefused(c.what, c.message, true);
  }
}

TEST_F(TilemapTest, NumbersAndNestingBeyondWhatIsReadAreRefusedNamingTheLine) {
  // Each case puts its text in place of a value of the base map, written as "@@".
  struct Case {
    const char* what;
    // Puts the mark "@@" where the text belongs. The text cannot go through the json value itself,
    // since 1e400, for one, fits no double it could hold.
    std::function<void(json&)> mark;
    std::string text;
    const char* message;
  };
  std::string deep;
  // Opens 20000 objects, one inside the other, and the next line closes them all: valid JSON, but
  // far deeper than the 100 levels that are read.
  for (int i = 0; i < 20000; ++i) deep += "{\"a\": ";
  deep += "1" + std::string(20000, '}');
  auto things = [](json& m) -> json& { return m["layers"][1]["objects"]; };
  // The numbers fail at different bounds. 1e39 fits a double but not a float, whose largest value
  // is about 3.4e38. 1e400 is past a double's 1.8e308. 1e30 fits both, but is beyond 16777216 (2
  // to the power 24) pixels, up to which a float holds every whole number. 99999999999 does not
  // fit a 32-bit int.
  const Case cases[] = {
      {"deep class property",
       [&](json& m) { things(m)[2]["properties"].push_back({{"name", "deep"}, {"type", "class"}, {"value", "@@"}}); },
       deep, "nests more than 100 levels deep"},
      {"beyond a float", [&](json& m) { things(m)[0]["x"] = "@@"; }, "1e39", "beyond the range of this field's numbers"},
      {"beyond a double", [&](json& m) { things(m)[0]["y"] = "@@"; }, "1e400", "the number 1e400 is beyond the range"},
      {"huge object", [&](json& m) { things(m)[0]["width"] = "@@"; }, "1e30", "reaches beyond 16777216 pixels"},
      {"huge whole number", [&](json& m) { m["layers"][0]["properties"][1]["value"] = "@@"; }, "99999999999",
       "sortingOrder"},
  };
  for (const Case& c : cases) {
    json map = baseMap();
    c.mark(map);
    std::string text = map.dump(2);
    // Four characters go, the mark and its quotes, so the text stands in the file as a bare value.
    // If a case forgot its mark, find() would return npos and replace() would throw.
    text.replace(text.find("\"@@\""), 4, c.text);
    assets.write("levels/Test.tmj", text);
    // writeMap() takes only a json value, so the map is written as text here and its tileset has
    // to be added by hand.
    assets.write("levels/props.tsj", propsTileset().dump(2));
    expectRefused(c.what, c.message, true);
  }
}

TEST_F(TilemapTest, AMalformedMapNamesItsLine) {
  // The fault is the double comma on the third line; lines are counted from 1.
  assets.write("levels/Bad.tmj", "{\n  \"type\": \"map\",\n  \"width\": 4,,\n}");
  try {
    eng::readTiledMap(resources, "levels/Bad");
    FAIL() << "read";
  } catch (const eng::DataError& e) {
    EXPECT_EQ(e.line, 3) << e.what();
  }
}

TEST_F(TilemapTest, AMapBeyondTheSizeLimitIsRefusedSayingTheLimit) {
  auto layer = [](int w, int h) {
    // The cells are zeros, and empty ones count towards the limits too. The product is taken as
    // size_t so that it cannot overflow an int.
    return json{{"type", "tilelayer"}, {"name", "L"}, {"width", w}, {"height", h}, {"data", std::vector<int>(size_t(w) * h, 0)}};
  };
  struct Case {
    const char* what;
    std::function<void(json&)> change;
    std::string message;
  };
  // The first map has 257 x 256 = 65792 cells. The second stays at 256 x 256 = 65536 a layer, but
  // its five layers hold 327680 together. The expected texts are built from the constants, so a
  // changed limit changes the message with it.
  const Case cases[] = {
      {"too many cells", [](json& m) { m["width"] = 257; m["height"] = 256; },
       "a map has at most " + std::to_string(eng::TiledMap::kMaxCells)},
      {"too many tile layers",
       [&](json& m) {
         m["width"] = m["height"] = 256;
         m["layers"] = json::array();
         for (int i = 0; i < 5; ++i) m["layers"].push_back(layer(256, 256));
       },
       "more than " + std::to_string(eng::TiledMap::kMaxLayerCells) + " cells in all"},
      {"too many objects",
       [](json& m) {
         json& objects = m["layers"][1]["objects"];
         // The base map has the ids 1 to 3. Adding 4 up to the limit plus one gives exactly one
         // object too many, with no id used twice.
         for (size_t id = 4; id <= eng::TiledMap::kMaxObjects + 1; ++id)
           objects.push_back({{"id", id}, {"name", "M"}, {"type", "Marker"}, {"point", true}});
       },
       "more than " + std::to_string(eng::TiledMap::kMaxObjects) + " objects"},
  };
  for (const Case& c : cases) {
    json map = baseMap();
    c.change(map);
    writeMap(map);
    // These limits concern the map as a whole, so no particular line is asked for.
    expectRefused(c.what, c.message, false);
  }
}

// --- merging solid cells -------------------------------------------------------------

TEST(SolidCells, MergesRunsAcrossAndFullRunsDown) {
  // Cells: '#' a full tile, '_' a half-height one, '.' empty; boxes in 10-pixel cells.
  struct Case {
    const char* what;
    std::vector<std::string> grid;
    std::vector<eng::SolidBox> boxes;
  };
  // A box is x, y, width and height in pixels, with y growing downwards. Cells first join along a
  // row; a run then joins the one below only if both are full height and cover the same columns.
  // In the pit, the two side runs join over two rows into 10 x 20 boxes, but the 40 wide bottom
  // row stays apart. Half-height cells fill the lower part of their cell, so those in row 1 start
  // at 15 and leave a gap under row 0.
  const Case cases[] = {
      {"a floor three rows deep is one box", {"....", "####", "####", "####"}, {{0, 10, 40, 30}}},
      {"a pit splits the top rows only", {"#..#", "#..#", "####"}, {{0, 0, 10, 20}, {30, 0, 10, 20}, {0, 20, 40, 10}}},
      {"a ledge on the floor stays apart", {".##.", "####"}, {{10, 0, 20, 10}, {0, 10, 40, 10}}},
      {"half-height cells merge across, never down", {"__..", "__.."}, {{0, 5, 20, 5}, {0, 15, 20, 5}}},
      {"a run of mixed heights splits", {"#__#"}, {{0, 0, 10, 10}, {10, 5, 20, 5}, {30, 0, 10, 10}}},
      {"nothing solid", {"...."}, {}},
  };
  for (const Case& c : cases) {
    // The width is taken from the first row, so all rows of a grid must be equally long.
    int w = int(c.grid[0].size()), h = int(c.grid.size());
    // Answers with the solid height of a cell in pixels, measured from its bottom: 10 for full, 5
    // for half, 0 for none.
    auto solid = [&](int col, int row) { char ch = c.grid[row][col]; return ch == '#' ? 10 : ch == '_' ? 5 : 0; };
    // Lists are compared in order too: boxes come by their top row, and from left to right within
    // it.
    EXPECT_EQ(eng::mergeSolidCells(w, h, 10, 10, solid), c.boxes) << c.what;
  }
}

// --- tile layers as scene objects ----------------------------------------------------

void writePng(const testing_support::TempAssets& assets, const std::string& path, int w, int h,
              const std::vector<SDL_Color>& columnColours) {
  // Paints the picture as equal upright bands, one for each colour, so that a test can tell its
  // pieces apart. At least one colour is needed, and the width should divide evenly: 32 pixels
  // with two colours give bands of 16, while a remainder would stay unpainted at the right.
  auto file = assets.dir / (path + ".png");
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  int band = w / int(columnColours.size());
  for (size_t i = 0; i < columnColours.size(); ++i) {
    SDL_Rect r{int(i) * band, 0, band, h};
    const SDL_Color& c = columnColours[i];
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  }
  // ASSERT_EQ only leaves this helper, so a test goes on after a failed write and fails again
  // where the picture is needed.
  ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

// A world that can build tile layers, bodies and sprites from scene data: the component types are
// registered here, before any test loads a scene naming them. The drawing test's pixel positions
// rest on the 640 x 360 window.
std::unique_ptr<eng::World> tileWorld(const std::string& root, bool headless = true) {
  auto w = std::make_unique<eng::World>(
      eng::WorldOptions{.assetRoot = root, .headless = headless, .screenWidth = 640, .screenHeight = 360},
      std::make_unique<eng::Registry>());
  eng::registerPhysicsComponents(w->registry());
  eng::registerRenderComponents(w->registry());
  eng::registerTilemapComponents(w->registry());
  w->addSystem(eng::makePhysics(*w));
  eng::installRender(*w);
  return w;
}

TEST_F(TilemapTest, ATileLayerObjectDrawsEachPictureOnceAndMergesItsColliders) {
  eng::TiledMap m = read(baseMap());
  // The placement is where the map's top left corner goes; it becomes the object's position, and
  // all offsets below are counted from there.
  json o = eng::tileLayerObject(m, m.tileLayers[0], {{-2, 1.5f}});
  EXPECT_EQ(o["name"], "Ground");
  EXPECT_EQ(o["layer"], "Platform");
  EXPECT_EQ(o["position"], json({-2.0, 1.5, 0.0}));
  EXPECT_EQ(o["components"][0], json({{"type", "Body"}, {"bodyType", "static"}})) << "the boxes' one body, first";
  std::vector<json> layers, colliders;
  // The Body was checked above; what is left is sorted into pictures to draw and boxes to collide
  // with.
  for (const json& c : o["components"])
    if (c["type"] != "Body") (c["type"] == "TileLayer" ? layers : colliders).push_back(c);
  // A TileLayer draws from one picture, so a layer using three pictures becomes three components
  // over the same grid.
  ASSERT_EQ(layers.size(), 3u) << "the sheet, the water picture and the spikes picture";
  for (const json& l : layers) {
    EXPECT_EQ(l["sortingOrder"], 3);
    if (l["picture"] == "Sprites/Tiles/sheet") {
      // Each component covers all 12 cells and has -1 wherever another picture or nothing belongs.
      // The bottom row's 2, 3, 3, 4 less the first number 1 gives the pieces 1, 2, 2, 3.
      EXPECT_EQ(l["tiles"], json({-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 2, 3}));
    } else if (l["picture"] == "Sprites/Objects/spikes") {
      EXPECT_EQ(l["pieceHeight"], 16);
      // Entry 7 is column 3 of row 1. It is piece 0 because a picture of its own has just one
      // piece, although the tile's id in the set is 1.
      EXPECT_EQ(l["tiles"][7], 0);
    }
  }
  // The bottom row is one box; above it the water tile is a full box and the spikes a
  // half-height one.
  ASSERT_EQ(colliders.size(), 3u);
  // 32 pixels are one unit, and y grows upwards from the map's top edge, so rows lie below 0. The
  // water in column 2, row 1 has its middle at (2.5, -1.5).
  EXPECT_EQ(colliders[0]["size"], json({1.0, 1.0}));
  EXPECT_EQ(colliders[0]["offset"], json({2.5, -1.5}));
  EXPECT_EQ(colliders[1]["size"], json({1.0, 0.5}));
  // The spikes fill only the lower half of their cell, from -1.5 down to -2, so their middle is at
  // -1.75.
  EXPECT_EQ(colliders[1]["offset"], json({3.5, -1.75}));
  EXPECT_EQ(colliders[2]["size"], json({4.0, 1.0}));
  // Four cells in one box: x from 0 to 4 and y from -2 to -3.
  EXPECT_EQ(colliders[2]["offset"], json({2.0, -2.5}));

  json hidden = baseMap();
  // Two separate effects: an invisible layer keeps its TileLayers but disabled, and without the
  // "layer" property it gets neither a Body nor colliders.
  hidden["layers"][0]["visible"] = false;
  hidden["layers"][0]["properties"] = json::array();
  eng::TiledMap h = read(hidden);
  json ho = eng::tileLayerObject(h, h.tileLayers[0], {});
  EXPECT_FALSE(ho.contains("layer")) << "no physics layer: decoration only";
  for (const json& c : ho["components"]) {
    EXPECT_EQ(c["type"], "TileLayer");
    EXPECT_EQ(c["enabled"], false);
  }
}

TEST_F(TilemapTest, ObjectsSitWhereTheEditorShowsThem) {
  eng::TiledMap m = read(baseMap());
  eng::MapPlacement at{{-2, 1.5f}};
  const auto& objects = m.objectLayers[0].objects;
  // The wall covers 16 x 96 pixels from the corner, so its middle is at pixel (8, 48), or (0.25,
  // -1.5) in units. Adding the placement (-2, 1.5) gives (-1.75, 0).
  EXPECT_EQ(eng::objectCentre(objects[0], at), (Vec2{-1.75f, 0}));  // rectangle: its middle
  EXPECT_EQ(eng::objectSize(objects[0]), (Vec2{0.5f, 3}));
  // Pixel (48, 16) is (1.5, -0.5) in units, which the placement moves to (-0.5, 1).
  EXPECT_EQ(eng::objectCentre(objects[1], at), (Vec2{-0.5f, 1}));   // point: the point
  // Tiled gives a tile object's y at its lower edge. This one reaches from 64 up to 32, so its
  // middle is pixel (80, 48), not (80, 80): (2.5, -1.5) plus the placement.
  EXPECT_EQ(eng::objectCentre(objects[2], at), (Vec2{0.5f, 0}));  // tile object: from its bottom-left
}

TEST_F(TilemapTest, ABodyLandsOnTheMergedGroundOfALoadedScene) {
  writePng(assets, "Sprites/Tiles/sheet", 128, 64, {{90, 60, 20, 255}});
  writePng(assets, "Sprites/Objects/water", 32, 32, {{0, 0, 255, 255}});
  writePng(assets, "Sprites/Objects/spikes", 32, 16, {{200, 200, 200, 255}});
  // Only Default lists Platform among its partners, and that is enough for the box, which names no
  // layer, to land on the ground.
  assets.write("layers.json", R"({"layers": [{"name": "Default", "collidesWith": ["Default", "Platform"]},
                                             {"name": "Platform"}]})");
  eng::TiledMap m = read(baseMap());
  // The map is three cells high and placed at y = 3, so its bottom row spans y 0 to 1. The box
  // starts over column 0, where nothing else is solid, and has only 0.25 to fall.
  json scene = {{"objects",
                 {eng::tileLayerObject(m, m.tileLayers[0], {{0, 3}}),
                  {{"name", "Box"},
                   {"position", {0.5, 1.5, 0}},
                   {"components", {{{"type", "Body"}, {"freezeRotation", true}}, {{"type", "BoxCollider"}, {"size", {0.5, 0.5}}}}}}}}};
  assets.write("scenes/Map.json", scene.dump());
  auto w = tileWorld(assets.root());
  w->loadScene("Map");
  // Two seconds of frames, ample for so short a fall and for the box to settle.
  for (int i = 0; i < 120; ++i) w->frame(1.0f / 60);
  eng::Object* box = w->find("Box");
  ASSERT_NE(box, nullptr);
  // The box is 0.5 high, so its middle rests 0.25 above the ground.
  EXPECT_NEAR(box->position().y, 1.25f, 0.02f) << "resting on the bottom row, whose top is at y = 1";
  auto* ground = w->find("Ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->layer(), w->layers().index("Platform"));
  // One static body carries all the ground's boxes (each box finds it at once, so a map's
  // load grows with its cells: bench_map_load), and the box has its own.
  EXPECT_EQ(w->system<eng::PhysicsWorld>()->bodyCount(), 2u);
  // The ground has one TileLayer for each picture, so the sheet's is found by its picture and not
  // by its position in the list.
  eng::TileLayer* sheet = nullptr;
  for (auto& c : ground->components())
    if (auto* l = dynamic_cast<eng::TileLayer*>(c.get()); l && l->picture.path == "Sprites/Tiles/sheet") sheet = l;
  ASSERT_NE(sheet, nullptr);
  // Column 1 of the bottom row holds tile number 3, which is piece 2 of the sheet; the cell above
  // it is empty and gives -1.
  EXPECT_EQ(sheet->pieceAt(1, 2), 2);
  EXPECT_EQ(sheet->pieceAt(1, 1), -1);
  eng::Rect cell = sheet->pieceBounds(1, 2);
  // Row 2 lies between 2 and 3 units below the top at y = 3, so its middle is at 0.5.
  EXPECT_EQ(cell.center, (Vec2{1.5f, 0.5f}));
  // The bounds are those of the whole 4 x 3 grid, empty cells included, not just of the cells with
  // pieces.
  EXPECT_EQ(sheet->bounds().center, (Vec2{2, 1.5f}));
}

// --- map properties as field values ----------------------------------------------------

TEST_F(TilemapTest, PropertiesBecomeFieldsOfObjectsTheirChildrenAndTemplates) {
  writePng(assets, "Sprites/Test/dot", 4, 4, {{255, 255, 255, 255}});
  // Walker is the template, with its Body at the root and a box on its child Feet. Runner, below,
  // is based on it and swaps that box for a circle, so the same path leads to different fields in
  // the two.
  assets.write("Prefabs/Walker.json", R"({"name": "Walker", "components": [{"type": "Body"}],
      "children": [{"name": "Feet", "components": [{"type": "BoxCollider", "size": [1, 1]}]}]})");
  assets.write("Prefabs/Runner.json", R"({"base": "Prefabs/Walker", "name": "Runner",
      "set": {"Feet": {"remove": ["BoxCollider"], "components": [{"type": "CircleCollider"}]}}})");
  auto w = tileWorld(assets.root());
  // Three kinds of object to write into: an instance of the derived template, a plain object with
  // an instance as its child, and a direct instance of Walker.
  const json based = {{"template", "Prefabs/Runner"}};
  const json plain = {{"name", "Sign"}, {"components", {{{"type", "Sprite"}}}},
                      {"children", {{{"template", "Prefabs/Walker"}, {"name", "Inner"}}}}};
  const json instance = {{"template", "Prefabs/Walker"}};
  struct Case {
    const char* what;
    json object;
    // The path leads through child names to a field, with the component's name before a dot where
    // it should be given: "Feet/BoxCollider.offset".
    const char* target;
    json value;
    const char* where;  // JSON pointer of the value written
    json written;
  };
  // A plain object owns its components, so the value goes straight into them. A template's child
  // is not in the instance's data, so its value goes under "set" by the child's name. For an
  // instance nested in a plain object, that "set" belongs to the nested one. Text such as "0.5,
  // 0.25" becomes a list of numbers, since map properties have no list type.
  const Case cases[] = {
      {"a plain object's component", plain, "sortingOrder", 3, "/components/0/sortingOrder", 3},
      {"a picture is checked and kept", plain, "picture", "Sprites/Test/dot", "/components/0/picture", "Sprites/Test/dot"},
      {"an instance's root", instance, "gravityScale", 2, "/components/0/gravityScale", 2},
      {"a template's child, numbers from text", instance, "Feet/size", "0.5, 0.25", "/set/Feet/components/0/size", {0.5, 0.25}},
      {"a named component", instance, "Feet/BoxCollider.offset", "[0, -0.3]", "/set/Feet/components/0/offset", {0, -0.3}},
      {"an instance inside a plain object", plain, "Inner/Feet/friction", 0, "/children/0/set/Feet/components/0/friction", 0},
      {"a template based on another, as it changed it", based, "Feet/radius", 0.3, "/set/Feet/components/0/type",
       "CircleCollider"},
  };
  for (const Case& c : cases) {
    // setObjectField() changes the object in place, so each case works on its own copy.
    json o = c.object;
    eng::setObjectField(*w, o, c.target, c.value);
    EXPECT_EQ(o[json::json_pointer(c.where)], c.written) << c.what << ": " << o.dump();
  }
  // These use the same Case, with `where` holding part of the expected message and `written`
  // unused. The last one shows that the derived template decides: Walker's Feet has a size, but
  // Runner removed the box it belonged to.
  const Case faults[] = {
      {"no such field", instance, "Feet/nothing", 1, "no component of 'Feet' has a field 'nothing'", nullptr},
      {"no such child", instance, "Nobody/size", 1, "there is no child 'Nobody'", nullptr},
      {"a value of the wrong kind", instance, "gravityScale", "high", "Body.gravityScale: expected a number", nullptr},
      {"a component it does not have", instance, "Feet/CircleCollider.radius", 1, "has no component CircleCollider", nullptr},
      {"a missing picture", plain, "picture", "Sprites/Test/none", "there is no picture 'Sprites/Test/none'", nullptr},
      {"a component its base removed", based, "Feet/size", "1, 1", "no component of 'Feet' has a field 'size'", nullptr},
  };
  for (const Case& c : faults) {
    json o = c.object;
    try {
      eng::setObjectField(*w, o, c.target, c.value);
      // Reached only if nothing was thrown; any exception other than FieldError also fails the
      // test.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const eng::FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << c.what << ": " << e.what();
    }
  }

  // What the loader builds from the values written.
  json walker = instance;
  eng::setObjectField(*w, walker, "Feet/size", "0.5, 0.25");
  // A second field on the same object must be added beside the first and not replace it; both are
  // read back from the built components below.
  eng::setObjectField(*w, walker, "gravityScale", 2);
  walker["name"] = "Walker";
  // Goes through a real scene file, which shows that the loader understands the data in the shape
  // it was written.
  assets.write("scenes/Fields.json", json({{"objects", {walker}}}).dump());
  w->loadScene("Fields");
  eng::Object* built = w->find("Walker");
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->get<eng::Body>()->gravityScale, 2);
  EXPECT_EQ(built->find("Feet")->get<eng::BoxCollider>()->size, (Vec2{0.5f, 0.25f}));
}

// --- drawing -------------------------------------------------------------------------

bool colourIs(SDL_Surface* s, int x, int y, SDL_Color want) {
  // Reads four bytes a pixel in the order red, green, blue, alpha, so the surface must be in
  // RGBA32 and the point inside it. Rows are stepped by the pitch, which can be longer than the
  // width. Small differences from drawing are allowed, and alpha is not compared.
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  return std::abs(p[0] - want.r) < 8 && std::abs(p[1] - want.g) < 8 && std::abs(p[2] - want.b) < 8;
}

TEST_F(TilemapTest, ATileLayerIsDrawnAmongTheSpritesInTheirOrder) {
  // Declared before the world, so it is there when the world opens its window and goes only after
  // the world is gone.
  testing_support::WindowWithoutDisplay window;
  const SDL_Color red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
  // Two pieces side by side: red and green, 16 x 16 each.
  writePng(assets, "Sprites/Test/sheet", 32, 16, {red, green});
  writePng(assets, "Sprites/Test/white", 32, 32, {white});
  // Not headless: this test needs a picture that was really drawn.
  auto w = tileWorld(assets.root(), false);
  auto& g = *w->system<eng::Graphics>();
  eng::Object& cam = w->createObject("Main Camera");
  cam.setPosition(eng::Vec3{0, 0, -10});
  cam.add<eng::Camera>().backgroundColor = {0, 0, 1, 1};
  // A white sprite under the layer's middle, one above its right end.
  for (auto [x, order] : {std::pair{0.0f, -1}, std::pair{1.0f, 1}}) {
    eng::Object& o = w->createObject("White");
    // The white picture is 32 pixels, one unit, wide. The sprites therefore cover x -0.5 to 0.5
    // and 0.5 to 1.5, both from y 0 down to -1.
    o.setPosition(eng::Vec3{x, -0.5f, 0});
    auto& s = o.add<eng::Sprite>();
    s.setPicture("Sprites/Test/white");
    // The layer below keeps its default order, which falls between these two: -1 is drawn under it
    // and 1 over it.
    s.sortingOrder = order;
  }
  // 16-pixel cells from (-1, 0): red, green, empty, red along one row.
  eng::Object& layerObject = w->createObject("Layer");
  layerObject.setPosition(eng::Vec3{-1, 0, 0});
  auto& layer = layerObject.add<eng::TileLayer>();
  layer.picture.path = "Sprites/Test/sheet";
  // The picture is 32 pixels wide and a piece 16, so it holds two pieces in a row: 0 is red and 1
  // is green.
  layer.columns = 2;
  // 16 pixels are half a unit, so the four cells span x from -1 to 1.
  layer.pieceWidth = layer.pieceHeight = layer.cellWidth = layer.cellHeight = 16;
  layer.width = 4;
  layer.height = 1;
  layer.tiles = {0, 1, -1, 0};
  std::string shot = assets.root() + "/tiles.png";
  // Asked for before the frame, since it is that frame which gets written to the file.
  g.requestScreenshot(shot);
  w->frame(1.0f / 60);
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // A PNG may load in another pixel layout, and colourIs() reads only this one.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  // 36 window pixels a unit, the camera at (320, 180); the row spans y 0..-0.5 (180..198).
  struct Probe {
    const char* what;
    int x, y;
    SDL_Color want;
  };
  // Each cell is 18 window pixels wide, and the probes hit the middles: the first cell's is at x =
  // -0.75, which is 27 pixels left of 320. The row is probed at 189, halfway between 180 and 198.
  // 205 is below the row but still on the lower sprite, which reaches down to 216.
  const Probe probes[] = {
      {"red piece", 320 - 27, 189, red},
      {"green piece over the lower sprite", 320 - 9, 189, green},
      {"an empty cell shows the sprite below", 320 + 9, 189, white},
      {"background above the row", 320 + 9, 169, blue},
      {"the higher sprite covers the last piece", 320 + 27, 189, white},
      {"the lower sprite below the row", 320, 205, white},
  };
  for (const Probe& p : probes) EXPECT_TRUE(colourIs(s, p.x, p.y, p.want)) << p.what;
  SDL_FreeSurface(s);

  // The same picture again without the layer. The red spot had nothing beneath it and turns to
  // background blue; the green one uncovers the lower white sprite.
  layerObject.setActive(false);
  g.requestScreenshot(shot);
  w->frame(1.0f / 60);
  loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr);
  s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  EXPECT_TRUE(colourIs(s, 320 - 27, 189, blue)) << "a hidden layer is not drawn";
  EXPECT_TRUE(colourIs(s, 320 - 9, 189, white));
  SDL_FreeSurface(s);
}

}  // namespace
