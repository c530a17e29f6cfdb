// The level scenes "Level1", "Level2", ...: each is the shared level template
// (Prefabs/Levels/LevelTemplate: GameData, SoundControl, SceneControl, the camera, the
// Hero, the screen layout and the Fader) followed by the objects of its Tiled map
// assets/levels/Level<N>.tmj. A scene written by hand, assets/scenes/Level<N>.json, takes
// the place of the map's.
//
// A map is 32 x 32 pixel cells, one world unit each. Its bottom-left corner lies at
// (LevelMap::kMapLeft, LevelMap::kHeroGroundTop - LevelMap::kRowsBelowHeroGround): the
// Hero walks in on the top of its fourth row from the bottom, from InitPosition (-9)
// three cells inside the map's left edge, outside the level's left wall.
//
// What the map's parts become:
// - a tile layer: an object named after it drawing its tiles (TileLayer); with the text
//   property "layer" ("Platform", "Water", "Trap") its tiles are solid on that physics
//   layer as merged box colliders; "sortingOrder" orders its drawing.
// - an object whose type (or class) is a resource path ("Prefabs/Characters/Zombie1"): an
//   instance of that template at the object's centre (a point's point), named after the
//   object or, without a name, after the template.
// - "Splitter": a wall of the level, a box collider of the rectangle's size on layer
//   "LevelSplitter" ("LevelSpliterLeft", "LevelSpliterRight", "LevelSpliterTop").
// - "DirectionChanger": a trigger area of the rectangle's size on layer "DirectionChanger".
// - "Marker": an empty object at the point, named after it ("BubbleMagnet", "BubbleLimit",
//   "EnemyBubbleMagnet", "EnemyBubbleLimit").
// - "Picture": a Sprite at the centre ("ImgBackground" and decorations), its fields from
//   the properties ("picture", "sortingOrder", ...); with "parallaxEffect" a background
//   layer in parallax with the level's camera (ParallaxController).
// - "Bridge": a bridge across the rectangle's width with its deck on the rectangle's top,
//   one plank a cell (tag "BridgeBlock"), the deck tagged "Bridge"; with the property
//   "collapsing" true it has no deck and each plank is its own walking surface, for a
//   bridge that a script lets fall apart.
// A tile layer on the physics layer "Water" swallows falling bridge planks
// (WaterController); a tile layer with the text property "animation" plays that animator
// controller on its tiles.
// An object's custom properties set fields of the object made from it: "Field",
// "Component.Field", or "Child/Path/Field" for a child ("Enemy/MoveSpeed"); a property of
// type object links the field to the object made from that map object. Custom
// properties of the map patch the template's objects the same way, starting with the
// object's name ("Hero/Player/InitPosition" = "-12, -1.284854, 0"); a property of type
// object, or a text path ("/Archer1/Enemy"), links a field there to a map object. Two map
// properties belong to the level itself: "controller" names the class that runs the level
// on "SceneControl" in place of ILevelSceneController (a scripted level's own, derived
// from it), and "mapLeft" is the world x of the map's left edge, a whole number, for a map
// that reaches farther left than the usual LevelMap::kMapLeft. A tile layer with the
// property "active" false starts hidden (a floor that a script shows).
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/tilemap/tiled_map.h"
#include "platform/tilemap/tilemap_scene.h"

namespace eng {
class World;
}

namespace LevelMap {
// Where the Hero's feet are when he walks in: the top of the ground under InitPosition
// and StartPosition, so that he stands on it when placed there: their y (-1.284854) less
// the 0.75 from his centre to the bottom of his collider.
inline constexpr float kHeroGroundTop = -2.034854f;
// Ground rows under that top at the bottom of every map.
inline constexpr int kRowsBelowHeroGround = 3;
// World x of a map's left edge: three cells left of the level's left wall at x -8, under
// the Hero's InitPosition (-9), so he walks in on ground.
inline constexpr float kMapLeft = -11.0f;
inline constexpr int kCellPixels = 32;
inline constexpr const char* kLevelTemplate = "Prefabs/Levels/LevelTemplate";
inline constexpr const char* kMapFolder = "levels";
}  // namespace LevelMap

// "Level7" -> 7; 0 for names that are not a level's ("Level07", "Levels", "Menu").
int LevelNumberOf(std::string_view sceneName);

// A level's map composed with the level template.
struct ComposedLevel {
  int number = 0;
  std::string mapFile;  // for messages
  eng::TiledMap map;
  eng::MapPlacement placement;
  nlohmann::json scene;  // {"objects": [...]}: the template's objects, then the map's
  size_t firstMapObject = 0;  // index in scene["objects"] of the first object from the map
};

// Whether assets/levels/<sceneName>.tmj exists for a level's scene name and no scene
// file of that name replaces it.
bool LevelMapExists(eng::World& world, std::string_view sceneName);
// Reads and composes a level; throws eng::DataError naming the map file and line.
ComposedLevel ComposeLevel(eng::World& world, const std::string& sceneName);

// Makes "Level<N>" scenes come from their maps (a scene source of the World).
void installLevelLoader(eng::World& world);
