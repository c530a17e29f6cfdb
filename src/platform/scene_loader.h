// Builds scene objects from data: scenes (assets/scenes/<Name>.json, or a scene source
// such as the level loader) and object templates (assets/<resource path>.json).
//
// An object is written as
//   {"name": "Player", "tag": "", "layer": "Player", "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] or z, "scale": [x, y, z],
//    "components": [{"type": "Body", "gravityScale": 1}, ...],
//    "children": [ ...objects... ]}
// and a template instance as
//   {"template": "Prefabs/Objects/Coin", "name": ..., "position": ..., "active": ...,
//    "components": [...],             (fields of the template's root components, or new ones)
//    "children": [...],               (extra children)
//    "remove": ["Type", ...],          (root components taken away before "components")
//    "set": {"Child/Path": {"active": false, "remove": [...], "components": [...],
//                           "children": [...], ...}}}
// A template may be based on another and hold only what differs:
//   {"base": "Prefabs/Characters/Enemy", "name": "Zombie1",
//    "components": [...], "remove": [...], "children": [...],
//    "set": {"Enemy": {"components": [{"type": "BoxCollider", "size": [0.5, 0.86]}]}}}
// The base's tree is built first, then these overrides apply exactly as an instance's do:
// a listed component whose type the object already has gets the given fields, any other
// is added; "remove" takes components away; "children" are added after the base's; "set"
// changes the base's children by path. A base may itself have a base. An unknown base, a
// base that leads back to itself (a cycle) and a "set" or "remove" of something the base
// does not have are DataErrors naming the file and line. Links written in the overrides
// are relative to the new template's root, like the base's own.
// Links to objects are object paths: "/Name/Child" from the scene's roots, "." the object
// that has the field, "./Child" its child, and any other path from the template's root
// (in a template) or the scene's roots (in a scene).
// A scene file is {"objects": [ ... ]}. Every key is checked: an unknown key, component or
// field, a missing template, a bad value or a link to no object is a DataError naming the
// file and line; nothing is skipped silently.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"
#include "platform/resources.h"

namespace eng {

class World;
class Object;
class LinkContext;

struct PreparedScene {
  std::string name;
  const JsonDocument* document = nullptr;
  std::vector<std::string> resources;  // pictures and sounds the scene and its templates name
};

class SceneLoader {
 public:
  explicit SceneLoader(World& world) : world_(world) {}
  static bool sceneExists(World& world, std::string_view name);
  // Whether assets/scenes/<Name>.json is there. A scene file does not come or go while the
  // game runs, so the answer is kept: a level, composed from its map, has none, and its
  // every load and look ahead would look for one on disk.
  static bool hasSceneFile(World& world, std::string_view name);
  // Finds and parses the scene and lists what it uses; throws DataError.
  std::shared_ptr<PreparedScene> prepare(const std::string& name);
  // The pictures and sounds a template names, its own templates' included.
  std::vector<std::string> resourcesOfTemplate(std::string_view templatePath);
  // Builds the scene's objects outside the scene; throws DataError and leaves nothing behind.
  std::vector<std::unique_ptr<Object>> buildDetached(const PreparedScene& scene);
  // Makes built roots part of the scene: onCreate / onEnable.
  void activate(std::vector<std::unique_ptr<Object>> roots);
  Object& instantiate(std::string_view templatePath, Vec3 position, Vec3 rotation, Object* parent);

 public:
  struct At;  // a place in a document being built (scene_loader.cpp)

 private:
  using Pointer = nlohmann::json::json_pointer;
  std::unique_ptr<Object> buildObject(const At& at, Object* parent, bool sceneLevel, int depth);
  std::unique_ptr<Object> buildInstance(const At& at, Object* parent, int depth);
  // A template's tree, its bases resolved; `from` is the reference to it, for messages.
  std::unique_ptr<Object> buildTemplate(const std::string& path, const At* from, int depth);
  std::unique_ptr<Object> buildDerived(const At& top, int depth);
  const JsonDocument& templateDocument(const std::string& path, const At* from);
  void applyCommon(Object& o, const At& at);
  void applyComponents(Object& o, const At& at, bool mergeExisting);
  void removeComponents(Object& o, const At& at);
  void appendChildren(Object& o, const At& at, bool sceneLevel, int depth);
  void applySet(Object& o, const At& at, const std::string& templatePath, int depth);
  void applyPatch(Object& o, const At& at, int depth);
  void resolveLinks(const std::vector<Object*>& sceneRoots);
  void discard(std::vector<std::unique_ptr<Object>>& roots);
  void collectResources(const JsonDocument& doc, std::vector<std::string>& out, int depth);
  std::vector<const JsonDocument*> collecting_;  // templates naming each other are walked once
  [[noreturn]] void throwMissingScene(const std::string& name);
  // Everything the components of `doc` (and of the templates it uses) load during play is
  // there, and each such template builds.
  void checkSpawns(const JsonDocument& doc, int depth);
  void checkSpawned(const std::string& path, const JsonDocument& doc, const Pointer& where, const std::string& type,
                    int depth);

  World& world_;
  std::vector<std::unique_ptr<LinkContext>> contexts_;
  LinkContext* links_ = nullptr;
  Object* base_ = nullptr;
  std::set<std::string, std::less<>> walked_;  // templates whose spawns this loader has checked
  std::vector<std::string> chain_;  // the templates being built, outermost first
};

}  // namespace eng
