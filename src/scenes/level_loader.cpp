#include "scenes/level_loader.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "platform/field_codec.h"
#include "platform/resources.h"
#include "platform/scene_loader.h"
#include "platform/tilemap/object_fields.h"
#include "platform/world.h"
#include "scenes/i_level_scene_controller.h"

namespace {
using json = nlohmann::json;

const char* const kSplitter = "Splitter";
const char* const kDirectionChanger = "DirectionChanger";
const char* const kMarker = "Marker";
const char* const kPicture = "Picture";
const char* const kBridge = "Bridge";
// A bridge's own property: a bridge that a script lets fall apart has no deck over its
// planks; each plank carries its share of the walking surface, so nothing is left
// standing in the air when they fall.
const char* const kCollapsing = "collapsing";
const std::set<std::string, std::less<>> kKinds = {kSplitter, kDirectionChanger, kMarker, kPicture, kBridge};
// The camera of the level template, which parallax backgrounds follow.
const char* const kCamera = "/Main Camera";
// Map properties of the level itself rather than of a template object: the class of the
// level's own controller on "SceneControl" (a scripted level's), and the world x of the
// map's left edge where the map reaches farther left than the usual three cells outside.
const char* const kControllerProperty = "controller";
const char* const kMapLeftProperty = "mapLeft";
const char* const kSceneControl = "SceneControl";
const char* const kPlainController = "ILevelSceneController";
constexpr int kFarthestMapLeft = -1000;

// A bridge's planks: one a cell, their tops on the rectangle's top; the deck the Hero
// walks on is thinner than a plank's picture, so it stays clear of the water below.
constexpr float kPlankHeight = 0.375f;
constexpr float kDeckThickness = 0.1875f;
// The planks' own shapes sit this much below the deck's top, so the Hero walks on the one
// deck and never catches on the seams between planks.
constexpr float kPlankDrop = 0.03f;
constexpr int kPlankSortingOrder = 9;  // above the water (8)

std::string MapResource(std::string_view sceneName) {
  return std::string(LevelMap::kMapFolder) + "/" + std::string(sceneName);
}

bool IsTemplatePath(std::string_view type) { return type.find('/') != std::string_view::npos; }

// The level template's objects: a scene's worth of roots ({"objects": [...]}), taken in as
// they are, or a single object template, taken as one instance.
json TemplateObjects(eng::World& world) {
  eng::Resources& res = world.resources();
  if (!res.exists(LevelMap::kLevelTemplate, ".json"))
    throw eng::DataError(res.filePath(LevelMap::kLevelTemplate, ".json"), 0, "the level template is missing");
  const eng::JsonDocument& doc = res.json(LevelMap::kLevelTemplate);
  if (doc.root.is_object() && doc.root.contains("objects")) {
    if (!doc.root["objects"].is_array()) doc.fail(json::json_pointer("/objects"), "\"objects\" must be an array");
    return doc.root["objects"];
  }
  return json::array({{{"template", LevelMap::kLevelTemplate}}});
}

json Position(eng::Vec2 p) { return {p.x, p.y, 0}; }

json Box(eng::Vec2 size, bool trigger) {
  json c = {{"type", "BoxCollider"}, {"size", {size.x, size.y}}};
  if (trigger) c["isTrigger"] = true;
  return c;
}

// Turns one map into the objects of its level scene.
class Composer {
 public:
  Composer(eng::World& world, ComposedLevel& level) : world_(world), level_(level), map_(level.map) {}

  void run() {
    json objects = TemplateObjects(world_);
    level_.firstMapObject = objects.size();
    level_.scene = {{"objects", std::move(objects)}};
    nameObjects();
    chooseController();
    patchTemplate();
    for (const eng::TiledTileLayer& layer : map_.tileLayers) {
      json o = eng::tileLayerObject(map_, layer, level_.placement);
      o["about"] = where(layer.line) + " tile layer '" + layer.name + "'";
      bringToLife(o, layer);
      add(std::move(o));
    }
    for (const eng::TiledObjectLayer& layer : map_.objectLayers)
      for (const eng::TiledObject& o : layer.objects) add(objectFor(o));
  }

 private:
  std::string where(int line) const { return level_.mapFile + ":" + std::to_string(line); }
  static std::string label(const eng::TiledObject& o) {
    return "object " + std::to_string(o.id) + (o.name.empty() ? "" : " '" + o.name + "'");
  }
  [[noreturn]] void fail(int line, const std::string& what) const { throw eng::DataError(level_.mapFile, line, what); }
  void add(json o) { level_.scene["objects"].push_back(std::move(o)); }

  // The template object of that name, or null.
  json* templateObject(const std::string& name) {
    json& objects = level_.scene["objects"];
    for (size_t i = 0; i < level_.firstMapObject; ++i)
      if (eng::objectSpecName(world_, objects[i]) == name) return &objects[i];
    return nullptr;
  }

  // The map property "controller" names the class that runs this level on "SceneControl"
  // in place of the plain level controller: a registered class derived from it.
  void chooseController() {
    auto it = map_.properties.find(kControllerProperty);
    if (it == map_.properties.end()) return;
    std::string what = std::string("the map property '") + kControllerProperty + "'";
    if (!it->second.value.is_string()) fail(1, what + " must be the text name of a level controller class");
    std::string type = it->second.value.get<std::string>();
    const eng::ClassInfoBase* info = world_.registry().find(type);
    if (!info) fail(1, what + ": there is no component class '" + type + "'");
    if (!dynamic_cast<ILevelSceneController*>(info->make().get()))
      fail(1, what + ": '" + type + "' is not a level controller (a kind of " + kPlainController + ")");
    json* control = templateObject(kSceneControl);
    json* entry = nullptr;
    if (control && control->contains("components"))
      for (json& c : (*control)["components"])
        if (c.value("type", "") == kPlainController) entry = &c;
    if (!entry)
      fail(1, what + ": the level template's \"" + kSceneControl + "\" has no " + kPlainController + " to replace");
    (*entry)["type"] = type;
  }

  // Map properties set fields of the template's objects: "<object name>/<field target>".
  void patchTemplate() {
    for (const auto& [name, property] : map_.properties) {
      if (name == kControllerProperty || name == kMapLeftProperty) continue;
      size_t slash = name.find('/');
      if (slash == std::string::npos)
        fail(1, "the map property '" + name + "' must name a template object and its field, like Hero/Player/InitPosition");
      std::string root = name.substr(0, slash);
      json* target = templateObject(root);
      if (!target) fail(1, "the map property '" + name + "': the level template has no object '" + root + "'");
      setField(*target, name.substr(slash + 1), property, 1, "the map property '" + name + "'");
    }
  }

  // Water swallows falling bridge planks; a layer with the property "animation" plays
  // that animator controller on its tiles (the water's rolling surface); a layer with the
  // property "active" false starts hidden, drawing and colliding with nothing until a
  // script shows it (the floors of a scripted level).
  void bringToLife(json& o, const eng::TiledTileLayer& layer) const {
    if (o.value("layer", "") == "Water") o["components"].push_back({{"type", "WaterController"}});
    if (auto active = layer.properties.find("active"); active != layer.properties.end()) {
      if (!active->second.value.is_boolean())
        fail(layer.line, "tile layer '" + layer.name + "': the property 'active' must be true or false");
      o["active"] = active->second.value.get<bool>();
    }
    std::string animation = eng::propertyText(layer.properties, "animation", "", level_.mapFile, layer.line);
    if (animation.empty()) return;
    if (!world_.resources().exists(animation, ".json"))
      fail(layer.line, "tile layer '" + layer.name + "': there is no animator controller '" + animation + "'");
    o["components"].push_back({{"type", "Animator"}, {"controller", animation}});
  }

  // The scene name of each map object, for properties that link to one.
  void nameObjects() {
    for (const eng::TiledObjectLayer& layer : map_.objectLayers)
      for (const eng::TiledObject& o : layer.objects) {
        std::string n = o.name;
        if (n.empty()) n = IsTemplatePath(o.type) ? o.type.substr(o.type.rfind('/') + 1) : o.type;
        names_[o.id] = n;
        ++nameCounts_[n];
      }
  }

  json objectFor(const eng::TiledObject& o) {
    json spec = IsTemplatePath(o.type) ? instanceFor(o) : kindFor(o);
    spec["about"] = where(o.line) + " " + label(o);
    for (const auto& [name, property] : o.properties)
      if (!(o.type == kBridge && name == kCollapsing)) setField(spec, name, property, o.line, label(o) + ": property '" + name + "'");
    return spec;
  }

  json instanceFor(const eng::TiledObject& o) const {
    if (!world_.resources().exists(o.type, ".json")) fail(o.line, label(o) + ": there is no object template '" + o.type + "'");
    json spec = {{"template", o.type}, {"position", Position(eng::objectCentre(o, level_.placement))}};
    if (!o.name.empty()) spec["name"] = o.name;
    return spec;
  }

  // The objects of the kinds the loader makes itself.
  json kindFor(const eng::TiledObject& o) const {
    json at = Position(eng::objectCentre(o, level_.placement));
    if (!kKinds.count(o.type))
      fail(o.line, label(o) + ": its type '" + o.type +
                       "' is neither a template's path nor Splitter, DirectionChanger, Marker, Picture or Bridge");
    if (o.type == kMarker) {
      if (o.name.empty()) fail(o.line, label(o) + ": a Marker needs the name the game looks for");
      return {{"name", o.name}, {"position", at}};
    }
    if (o.type == kPicture) {
      if (!o.properties.count("picture")) fail(o.line, label(o) + ": a Picture needs the property 'picture'");
      json components = {{{"type", "Sprite"}}};
      // A background layer: the property sets the share of the camera's motion it follows.
      if (o.properties.count("parallaxEffect")) components.push_back({{"type", "ParallaxController"}, {"cam", kCamera}});
      return {{"name", o.name.empty() ? kPicture : o.name}, {"position", at}, {"components", components}};
    }
    eng::Vec2 size = eng::objectSize(o);
    if (o.point || size.x <= 0 || size.y <= 0) fail(o.line, label(o) + ": a " + o.type + " must be a rectangle");
    if (o.type == kBridge) return bridgeFor(o, at, size);
    bool splitter = o.type == kSplitter;
    if (splitter && o.name.empty()) fail(o.line, label(o) + ": a Splitter needs its name (LevelSpliterLeft, ...)");
    return {{"name", o.name.empty() ? o.type : o.name},
            {"layer", splitter ? "LevelSplitter" : "DirectionChanger"},
            {"position", at},
            {"components", {Box(size, !splitter)}}};
  }

  // A bridge across the rectangle's width: the deck (tag "Bridge", the Hero's contact)
  // and one plank a cell (tag "BridgeBlock", kinematic until something lets them fall),
  // with a post at each end.
  json bridgeFor(const eng::TiledObject& o, json at, eng::Vec2 size) const {
    int planks = int(std::lround(size.x));
    if (planks < 1 || std::fabs(size.x - float(planks)) > 1e-3f)
      fail(o.line, label(o) + ": a Bridge is a whole number of cells wide, one plank a cell");
    float top = at[1].get<float>() + size.y / 2;
    bool collapsing = false;
    if (auto it = o.properties.find(kCollapsing); it != o.properties.end()) {
      if (!it->second.value.is_boolean()) fail(o.line, label(o) + ": the property 'collapsing' must be true or false");
      collapsing = it->second.value.get<bool>();
    }
    // Without a deck a plank's shape reaches its top, where the deck would be.
    float plankTop = collapsing ? kPlankHeight / 2 : kPlankHeight / 2 - kPlankDrop;
    json children = json::array();
    for (int i = 0; i < planks; ++i) {
      float x = float(i) - float(planks - 1) / 2;
      children.push_back(
          {{"name", "BridgeBlock" + std::to_string(i + 1)},
           {"tag", "BridgeBlock"},
           {"layer", "Platform"},
           {"position", {x, -kPlankHeight / 2, 0}},
           {"components",
            {{{"type", "Sprite"}, {"picture", "Sprites/Objects/BridgeBlock"}, {"sortingOrder", kPlankSortingOrder}},
             {{"type", "Body"}, {"bodyType", "kinematic"}},
             {{"type", "BoxCollider"}, {"size", {1, kDeckThickness}}, {"offset", {0, plankTop - kDeckThickness / 2}}}}}});
    }
    for (float side : {-1.0f, 1.0f})
      children.push_back({{"name", side < 0 ? "PostLeft" : "PostRight"},
                          {"position", {side * float(planks) / 2, 0.17f, 0}},
                          {"components", {{{"type", "Sprite"}, {"picture", "Sprites/Objects/BridgePost"},
                                           {"sortingOrder", kPlankSortingOrder}}}}});
    json deck = Box({float(planks), kDeckThickness}, false);
    deck["offset"] = {0, -kDeckThickness / 2};
    return {{"name", o.name.empty() ? kBridge : o.name},
            {"tag", "Bridge"},
            {"layer", "Platform"},
            {"position", {at[0], top, 0}},
            {"components", collapsing ? json::array() : json::array({deck})},
            {"children", std::move(children)}};
  }

  void setField(json& spec, const std::string& target, const eng::TiledProperty& property, int line, const std::string& what) {
    json value = property.value;
    if (property.type == "object") value = linkTo(property.value.get<int>(), line, what);
    try {
      eng::setObjectField(world_, spec, target, value);
    } catch (const eng::FieldError& e) {
      fail(line, what + ": " + e.what());
    } catch (const eng::DataError& e) {
      fail(line, what + ": " + e.what());
    }
  }

  json linkTo(int id, int line, const std::string& what) {
    auto it = names_.find(id);
    if (it == names_.end()) fail(line, what + " links to object " + std::to_string(id) + ", which the map does not have");
    if (nameCounts_[it->second] > 1)
      fail(line, what + " links to object " + std::to_string(id) + ", whose name '" + it->second + "' is not unique");
    return "/" + it->second;
  }

  eng::World& world_;
  ComposedLevel& level_;
  const eng::TiledMap& map_;
  std::map<int, std::string> names_;
  std::map<std::string, int> nameCounts_;
};
}  // namespace

int LevelNumberOf(std::string_view sceneName) {
  constexpr std::string_view prefix = "Level";
  if (sceneName.size() <= prefix.size() || sceneName.substr(0, prefix.size()) != prefix) return 0;
  std::string_view digits = sceneName.substr(prefix.size());
  if (digits.size() > 4 || digits.front() == '0' || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return 0;
  return std::stoi(std::string(digits));
}

bool LevelMapExists(eng::World& world, std::string_view sceneName) {
  return LevelNumberOf(sceneName) > 0 && world.resources().exists(MapResource(sceneName), ".tmj") &&
         !eng::SceneLoader::hasSceneFile(world, sceneName);
}

ComposedLevel ComposeLevel(eng::World& world, const std::string& sceneName) {
  ComposedLevel level;
  level.number = LevelNumberOf(sceneName);
  std::string resource = MapResource(sceneName);
  level.mapFile = world.resources().filePath(resource, ".tmj");
  if (level.number <= 0) throw eng::DataError(level.mapFile, 0, "'" + sceneName + "' is not a level's scene name");
  level.map = eng::readTiledMap(world.resources(), resource);
  if (level.map.tileWidth != LevelMap::kCellPixels || level.map.tileHeight != LevelMap::kCellPixels)
    throw eng::DataError(level.mapFile, 1, "a level's cells must be 32 x 32 pixels, one world unit");
  float bottom = LevelMap::kHeroGroundTop - float(LevelMap::kRowsBelowHeroGround);
  // A map may reach farther left, for what comes into the level from there (whole cells,
  // so its cells keep their places on the world's grid).
  int left = eng::propertyInt(level.map.properties, kMapLeftProperty, int(LevelMap::kMapLeft), level.mapFile, 1);
  if (left < kFarthestMapLeft || left > int(LevelMap::kMapLeft))
    throw eng::DataError(level.mapFile, 1, std::string("the map property '") + kMapLeftProperty + "' must be from " +
                                               std::to_string(kFarthestMapLeft) + " to " +
                                               std::to_string(int(LevelMap::kMapLeft)));
  level.placement.topLeft = {float(left), bottom + float(level.map.height)};
  Composer(world, level).run();
  return level;
}

void installLevelLoader(eng::World& world) {
  // A level is composed once per World; reloading it (the Hero died) reuses the scene.
  auto composed = std::make_shared<std::map<std::string, const eng::JsonDocument*>>();
  world.sceneSources.push_back(
      {[](eng::World& w, const std::string& name) { return LevelMapExists(w, name); },
       [composed](eng::World& w, const std::string& name) -> const eng::JsonDocument& {
         if (auto it = composed->find(name); it != composed->end()) return *it->second;
         ComposedLevel level = ComposeLevel(w, name);
         const eng::JsonDocument& doc =
             w.resources().addGenerated(MapResource(name) + ".tmj (scene)", level.mapFile, std::move(level.scene));
         (*composed)[name] = &doc;
         return doc;
       },
       [](eng::World& w, const std::string& name) {
         return LevelNumberOf(name) > 0 ? w.resources().filePath(MapResource(name), ".tmj") : std::string();
       }});
}
