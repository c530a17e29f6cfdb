#include "platform/scene_loader.h"

#include <algorithm>
#include <functional>
#include <set>
#include <span>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace eng {

namespace {
constexpr int kMaxTemplateDepth = 16;  // templates inside templates; deeper is a loop
using json = nlohmann::json;
using Pointer = json::json_pointer;

using Keys = std::span<const std::string_view>;
constexpr std::string_view kObjectKeys[] = {"name",  "tag",        "layer",    "active", "position",
                                            "rotation", "scale", "components", "children", "about"};
constexpr std::string_view kInstanceKeys[] = {"template", "name",   "tag",        "layer",    "active", "position", "rotation",
                                              "scale",    "remove", "components", "children", "set",    "about"};
constexpr std::string_view kPatchKeys[] = {"name",  "tag",    "layer",      "active",   "position", "rotation",
                                           "scale", "remove", "components", "children", "about"};
constexpr std::string_view kDerivedKeys[] = {"base",  "name",   "tag",        "layer",    "active", "position", "rotation",
                                             "scale", "remove", "components", "children", "set",    "about"};

// Marks a template as being built until the guard ends, so a template that reaches
// itself again (through "template" or "base") is named as a cycle.
class ChainGuard {
 public:
  ChainGuard(std::vector<std::string>& chain, std::string path) : chain_(chain) { chain_.push_back(std::move(path)); }
  ~ChainGuard() { chain_.pop_back(); }
  ChainGuard(const ChainGuard&) = delete;
  ChainGuard& operator=(const ChainGuard&) = delete;

 private:
  std::vector<std::string>& chain_;
};

std::string describeCycle(const std::vector<std::string>& chain, const std::string& again) {
  std::string out;
  bool in = false;
  for (auto& p : chain) {
    in = in || p == again;
    if (in) out += p + " -> ";
  }
  return out + again;
}

std::string sceneResource(std::string_view name) { return "scenes/" + std::string(name); }

}  // namespace

// A place in a document being built: its value and the way down to it. The JSON pointer
// that names it in a message is made only when there is a message: making one for every
// object, component and field was most of the cost of building a level.
struct SceneLoader::At {
  static constexpr size_t kKey = size_t(-1);
  const JsonDocument& doc;
  const json& j;
  const At* up = nullptr;
  std::string_view key;  // the key under `up` (when index is kKey)
  size_t index = kKey;   // the element of `up`, an array

  At(const JsonDocument& d, const json& v) : doc(d), j(v) {}
  At(const At& parent, std::string_view k, const json& v) : doc(parent.doc), j(v), up(&parent), key(k) {}
  At(const At& parent, size_t i) : doc(parent.doc), j(parent.j[i]), up(&parent), index(i) {}
  At(const At&) = delete;
  At& operator=(const At&) = delete;

  // The value under `k`, or nullptr.
  const json* find(std::string_view k) const {
    if (keysKnown) {
      for (size_t i = 0; i < knownCount; ++i)
        if (*known[i].key == k) return known[i].value;
      return nullptr;
    }
    auto it = j.find(k);
    return it == j.end() ? nullptr : &*it;
  }
  // Remembers the keys of an object whose keys were checked: an object's few keys are
  // then found without searching it again for each.
  void know(const std::string& k, const json& v) const { known[knownCount++] = {&k, &v}; }
  Pointer pointer() const { return Pointer(text()); }
  // The JSON pointer as text ("/objects/3/components/0").
  std::string text() const {
    if (!up) return {};
    std::string out = up->text() + '/';
    if (index != kKey) return out + std::to_string(index);
    for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string_view(&c, 1);
    return out;
  }
  [[noreturn]] void fail(const std::string& what) const { doc.fail(pointer(), what); }

  static constexpr size_t kMostKeys = 16;  // more than any kind of object allows
  struct Known {
    const std::string* key;  // the key as the document holds it
    const json* value;
  };
  mutable Known known[kMostKeys];  // left unset until checked: most places are never asked
  mutable size_t knownCount = 0;
  mutable bool keysKnown = false;
};

namespace {
using At = SceneLoader::At;

void checkKeys(const At& at, Keys allowed, const char* what) {
  if (!at.j.is_object()) at.fail(std::string("expected ") + what + " (a JSON object)");
  for (auto& [k, v] : at.j.items()) {
    if (std::find(allowed.begin(), allowed.end(), std::string_view(k)) == allowed.end())
      At(at, k, v).fail(std::string("unknown key '") + k + "' in " + what);
    at.know(k, v);
  }
  at.keysKnown = true;
}
static_assert(std::size(kInstanceKeys) <= At::kMostKeys && std::size(kDerivedKeys) <= At::kMostKeys);

template <class T>
T readValue(const At& at) {
  T v{};
  LinkContext none;
  try {
    FieldCodec<T>::read(at.j, v, none);
  } catch (const FieldError& e) {
    at.fail(e.what());
  }
  return v;
}

// A position or scale: within the extent the physics takes, as the objects' bodies go there.
Vec3 readPlacement(const At& at) {
  try {
    detail::requireWithin(at.j, kMaxWorldExtent);
  } catch (const FieldError& e) {
    at.fail(e.what());
  }
  return readValue<Vec3>(at);
}

Vec3 readRotation(const At& at) {
  if (at.j.is_number()) return {0, 0, readValue<float>(at)};
  return readValue<Vec3>(at);
}

// Calls fn with the place of `key` in `at`, when it is there.
template <class Fn>
void with(const At& at, std::string_view key, Fn&& fn) {
  if (const json* v = at.find(key)) fn(At(at, key, *v));
}
}  // namespace

bool SceneLoader::hasSceneFile(World& world, std::string_view name) {
  auto known = world.sceneFiles_.find(name);
  if (known == world.sceneFiles_.end())
    known = world.sceneFiles_.emplace(std::string(name), world.resources().exists(sceneResource(name), ".json")).first;
  return known->second;
}

bool SceneLoader::sceneExists(World& world, std::string_view name) {
  if (hasSceneFile(world, name)) return true;
  std::string n(name);
  for (auto& src : world.sceneSources)
    if (src.exists(world, n)) return true;
  return false;
}

void SceneLoader::throwMissingScene(const std::string& name) {
  // Named after the file of the last kind that takes such names: a level's map, say.
  std::string file = world_.resources().filePath(sceneResource(name), ".json");
  std::string lookedFor = file;
  for (auto& src : world_.sceneSources)
    if (std::string f = src.fileFor ? src.fileFor(world_, name) : std::string(); !f.empty()) {
      file = f;
      lookedFor += " nor " + f;
    }
  throw DataError(file, 0, "there is no scene named '" + name + "': there is neither " + lookedFor);
}

std::shared_ptr<PreparedScene> SceneLoader::prepare(const std::string& name) {
  auto p = std::make_shared<PreparedScene>();
  p->name = name;
  // A scene file of that name comes first; the sources (level maps) fill in the rest.
  if (hasSceneFile(world_, name)) {
    p->document = &world_.resources().json(sceneResource(name));
  } else {
    for (auto& src : world_.sceneSources)
      if (src.exists(world_, name)) {
        p->document = &src.load(world_, name);
        break;
      }
  }
  if (!p->document) throwMissingScene(name);
  const JsonDocument& doc = *p->document;
  if (!doc.root.is_object() || !doc.root.contains("objects") || !doc.root["objects"].is_array())
    doc.fail(Pointer(""), "a scene is an object with an \"objects\" array");
  for (auto& [k, v] : doc.root.items())
    if (k != "objects" && k != "about") doc.fail(Pointer("/" + k), "unknown key '" + k + "' in a scene");
  collectResources(doc, p->resources, 0);  // in order and each once, as kept with the scene
  checkSpawns(doc, 0);
  return p;
}

std::vector<std::string> SceneLoader::resourcesOfTemplate(std::string_view templatePath) {
  std::vector<std::string> out;
  collectResources(world_.resources().json(templatePath), out, 0);
  return out;
}

void SceneLoader::collectResources(const JsonDocument& doc, std::vector<std::string>& out, int depth) {
  if (depth > kMaxTemplateDepth) return;
  if (std::find(collecting_.begin(), collecting_.end(), &doc) != collecting_.end()) return;
  if (doc.resourcesNamed) {
    out.insert(out.end(), doc.resourcesNamed->begin(), doc.resourcesNamed->end());
    return;
  }
  std::vector<std::string> named;
  Resources& res = world_.resources();
  auto name = [&](const std::string& s, std::string_view key) {
    if (s.empty() || s.size() > 200 || s.find('/') == std::string::npos) return;
    try {
      // A template named by a field or made by a component during play (the bubble the
      // Hero fires) counts as one named by the scene: what it shows and plays is loaded
      // with the scene.
      if ((key == "template" || s.starts_with("Prefabs/")) && res.exists(s, ".json")) {
        collectResources(res.json(s), named, depth + 1);
      } else if (res.exists(s, ".png") || res.exists(s, ".ogg")) {
        named.push_back(s);
      } else if (key == "controller" && res.exists(s, ".json")) {
        named.push_back(s);  // an animator's states and clips, read ahead too
        for (auto& system : world_.subsystems_) system->resourcesUsedBy(world_, s, named);
      }
    } catch (const DataError&) {
      // Not a resource path; the build reports real problems with a line.
    }
  };
  std::function<void(const json&, std::string_view)> walk = [&](const json& j, std::string_view key) {
    if (j.is_string()) {
      name(j.get_ref<const std::string&>(), key);
    } else if (j.is_object()) {
      if (auto type = j.find("type"); type != j.end() && type->is_string())
        if (const ClassInfoBase* info = world_.registry().find(type->get_ref<const std::string&>()))
          for (const std::string& path : info->spawned()) name(path, "template");
      for (auto& [k, v] : j.items()) walk(v, k);
    } else if (j.is_array()) {
      for (auto& v : j) walk(v, {});
    }
  };
  collecting_.push_back(&doc);
  walk(doc.root, {});
  collecting_.pop_back();
  std::sort(named.begin(), named.end());
  named.erase(std::unique(named.begin(), named.end()), named.end());
  out.insert(out.end(), named.begin(), named.end());
  doc.resourcesNamed = std::move(named);
}

void SceneLoader::checkSpawns(const JsonDocument& doc, int depth) {
  if (depth > kMaxTemplateDepth || doc.spawnsChecked) return;
  Resources& res = world_.resources();
  // Where the walk is, as keys; made into a JSON pointer only for a component that spawns.
  std::vector<std::string> at;
  auto pointer = [&] {
    Pointer p;
    for (const std::string& key : at) p /= key;
    return p;
  };
  std::function<void(const json&)> walk = [&](const json& j) {
    if (j.is_object()) {
      if (j.contains("type") && j["type"].is_string())
        if (const ClassInfoBase* info = world_.registry().find(j["type"].get<std::string>()))
          for (const std::string& path : info->spawned()) checkSpawned(path, doc, pointer() / "type", info->name(), depth);
      if (j.contains("template") && j["template"].is_string()) {
        std::string path = j["template"].get<std::string>();
        bool usable = false;
        try {
          usable = walked_.insert(path).second && res.exists(path, ".json") && (res.json(path), true);
        } catch (const DataError&) {
          // A bad template is named with its line when the scene is built.
        }
        if (usable) checkSpawns(res.json(path), depth + 1);
      }
      for (auto& [k, v] : j.items()) {
        at.push_back(k);
        walk(v);
        at.pop_back();
      }
    } else if (j.is_array()) {
      for (size_t i = 0; i < j.size(); ++i) {
        at.push_back(std::to_string(i));
        walk(j[i]);
        at.pop_back();
      }
    }
  };
  walk(doc.root);
  if (depth == 0) doc.spawnsChecked = true;  // the whole tree under it passed
}

void SceneLoader::checkSpawned(const std::string& path, const JsonDocument& doc, const Pointer& where,
                               const std::string& type, int depth) {
  if (world_.spawnsChecked_.count(path)) return;
  Resources& res = world_.resources();
  std::string what = "a " + type + " loads '" + path + "' during play";
  if (!res.exists(path, ".json")) {
    if (res.exists(path, ".png") || res.exists(path, ".ogg")) return;
    doc.fail(where, what + ", and there is no such object template, picture or sound");
  }
  world_.spawnsChecked_.insert(path);  // first, so a template that makes itself ends here
  try {
    // Built as it will be when made, then dropped; its links reach the scene it will be
    // made in, so they wait for that.
    auto ctx = std::make_unique<LinkContext>();
    ctx->world = &world_;
    links_ = ctx.get();
    contexts_.push_back(std::move(ctx));
    Object* saved = base_;
    std::unique_ptr<Object> o;
    try {
      o = buildTemplate(path, nullptr, 0);  // a template based on another too
    } catch (...) {
      base_ = saved;
      throw;
    }
    base_ = saved;
    links_->pending.clear();
    world_.discardUnstarted(*o);
    checkSpawns(res.json(path), depth + 1);
  } catch (const DataError& e) {
    world_.spawnsChecked_.erase(path);
    doc.fail(where, what + ", which does not load: " + e.what());
  }
}

std::vector<std::unique_ptr<Object>> SceneLoader::buildDetached(const PreparedScene& scene) {
  auto ctx = std::make_unique<LinkContext>();
  ctx->world = &world_;
  links_ = ctx.get();
  contexts_.push_back(std::move(ctx));
  std::vector<std::unique_ptr<Object>> roots;
  const JsonDocument& doc = *scene.document;
  try {
    At top(doc, doc.root);
    At objects(top, "objects", doc.root["objects"]);
    for (size_t i = 0; i < objects.j.size(); ++i) {
      At at(objects, i);
      roots.push_back(at.find("template") ? buildInstance(at, nullptr, 0) : buildObject(at, nullptr, true, 0));
    }
    // Links resolve against the new scene and the kept objects, before anything of the
    // current scene is removed, so a bad link leaves the current scene running.
    std::vector<Object*> visible;
    for (auto& r : roots) visible.push_back(r.get());
    for (auto& r : world_.roots())
      if (r->keptAcrossScenes()) visible.push_back(r.get());
    resolveLinks(visible);
  } catch (...) {
    discard(roots);
    throw;
  }
  return roots;
}

void SceneLoader::discard(std::vector<std::unique_ptr<Object>>& roots) {
  // Nothing of these objects has run yet; remove their handles and let them go.
  for (auto& r : roots) world_.discardUnstarted(*r);
  roots.clear();
}

void SceneLoader::activate(std::vector<std::unique_ptr<Object>> roots) {
  std::vector<Object*> added;
  for (auto& r : roots) {
    added.push_back(r.get());
    world_.addRoot(std::move(r));
  }
  for (Object* o : added) world_.bringIntoScene(*o);
}

Object& SceneLoader::instantiate(std::string_view templatePath, Vec3 position, Vec3 rotation, Object* parent) {
  auto ctx = std::make_unique<LinkContext>();
  ctx->world = &world_;
  links_ = ctx.get();
  contexts_.push_back(std::move(ctx));
  Resources& res = world_.resources();
  std::string path(templatePath);
  if (!res.exists(path, ".json")) throw DataError(res.filePath(path, ".json"), 0, "there is no object template '" + path + "'");
  std::unique_ptr<Object> o;
  Object* saved = base_;
  try {
    o = buildTemplate(path, nullptr, 0);
    o->templatePath_ = path;
  } catch (...) {
    base_ = saved;
    throw;
  }
  base_ = saved;
  if (!res.json(path).root.contains("name")) o->setName(path.substr(path.find_last_of('/') + 1));
  o->setName(o->name() + "(Clone)");
  o->setLocalPosition(position);
  o->setLocalRotation(rotation);
  std::vector<Object*> visible{o.get()};
  for (auto& r : world_.roots()) visible.push_back(r.get());
  try {
    resolveLinks(visible);
  } catch (...) {
    world_.discardUnstarted(*o);
    throw;
  }
  Object& ref = *o;
  world_.addRoot(std::move(o));
  if (parent) ref.setParent(parent, true);
  world_.bringIntoScene(ref);
  return ref;
}

std::unique_ptr<Object> SceneLoader::buildObject(const At& at, Object* parent, bool sceneLevel, int depth) {
  checkKeys(at, kObjectKeys, "an object");
  std::string name("Object");
  with(at, "name", [&](const At& v) { name = readValue<std::string>(v); });
  auto o = std::make_unique<Object>(world_, name);
  o->parent_ = parent;
  o->parentChanged();
  Object* savedBase = base_;
  if (!sceneLevel && !parent) base_ = o.get();  // a template's root: its links are relative to it
  applyCommon(*o, at);
  applyComponents(*o, at, false);
  appendChildren(*o, at, sceneLevel, depth);
  base_ = savedBase;
  return o;
}

std::unique_ptr<Object> SceneLoader::buildInstance(const At& at, Object* parent, int depth) {
  checkKeys(at, kInstanceKeys, "a template instance");
  if (depth >= kMaxTemplateDepth) at.fail("templates nest too deeply");
  At templateAt(at, "template", *at.find("template"));
  std::string path = readValue<std::string>(templateAt);
  Object* savedBase = base_;
  base_ = nullptr;
  auto o = buildTemplate(path, &templateAt, depth + 1);
  o->templatePath_ = path;
  o->parent_ = parent;
  o->parentChanged();
  // The instance's own values: links in them are relative to the file that has them.
  base_ = savedBase;
  applyCommon(*o, at);
  removeComponents(*o, at);
  applyComponents(*o, at, true);
  appendChildren(*o, at, base_ == nullptr, depth + 1);
  applySet(*o, at, path, depth);
  return o;
}

const JsonDocument& SceneLoader::templateDocument(const std::string& path, const At* from) {
  Resources& res = world_.resources();
  try {
    if (!res.exists(path, ".json")) {
      if (!from) throw DataError(res.filePath(path, ".json"), 0, "there is no object template '" + path + "'");
      from->fail("there is no object template '" + path + "'");
    }
    return res.json(path);
  } catch (const DataError& e) {
    if (!from || e.file == from->doc.file) throw;
    from->fail(e.what());
  }
}

std::unique_ptr<Object> SceneLoader::buildTemplate(const std::string& path, const At* from, int depth) {
  const JsonDocument& doc = templateDocument(path, from);
  At top(doc, doc.root);
  if (std::find(chain_.begin(), chain_.end(), path) != chain_.end()) {
    std::string cycle = "the templates form a cycle: " + describeCycle(chain_, path);
    if (from) from->fail(cycle);
    top.fail(cycle);
  }
  if (depth >= kMaxTemplateDepth) {
    if (from) from->fail("templates nest too deeply");
    top.fail("templates nest too deeply");
  }
  ChainGuard guard(chain_, path);
  std::unique_ptr<Object> o;
  if (doc.root.is_object() && doc.root.contains("base")) {
    o = buildDerived(top, depth);
  } else {
    o = buildObject(top, nullptr, false, depth);
  }
  return o;
}

std::unique_ptr<Object> SceneLoader::buildDerived(const At& top, int depth) {
  checkKeys(top, kDerivedKeys, "a template based on another");
  At baseAt(top, "base", *top.find("base"));
  std::string basePath = readValue<std::string>(baseAt);
  auto o = buildTemplate(basePath, &baseAt, depth + 1);
  // The overrides are this file's own: their links are relative to the whole new root.
  Object* savedBase = base_;
  base_ = o.get();
  applyCommon(*o, top);
  removeComponents(*o, top);
  applyComponents(*o, top, true);
  appendChildren(*o, top, false, depth);
  applySet(*o, top, basePath, depth);
  base_ = savedBase;
  return o;
}

void SceneLoader::appendChildren(Object& o, const At& at, bool sceneLevel, int depth) {
  const json* found = at.find("children");
  if (!found) return;
  At children(at, "children", *found);
  if (!found->is_array()) children.fail("children must be an array of objects");
  for (size_t i = 0; i < found->size(); ++i) {
    At child(children, i);
    o.children_.push_back(child.find("template") ? buildInstance(child, &o, depth)
                                                 : buildObject(child, &o, sceneLevel, depth));
  }
}

void SceneLoader::applySet(Object& o, const At& at, const std::string& templatePath, int depth) {
  const json* found = at.find("set");
  if (!found) return;
  At set(at, "set", *found);
  if (!found->is_object()) set.fail("set must map child paths to changes");
  for (auto& [childPath, patch] : found->items()) {
    At patchAt(set, childPath, patch);
    Object* target = childPath.empty() || childPath == "." ? &o : o.find(childPath);
    if (!target) patchAt.fail("the template '" + templatePath + "' has no child '" + childPath + "'");
    applyPatch(*target, patchAt, depth);
  }
}

void SceneLoader::removeComponents(Object& o, const At& at) {
  const json* found = at.find("remove");
  if (!found) return;
  At list(at, "remove", *found);
  if (!found->is_array()) list.fail("remove must list component types");
  for (size_t i = 0; i < found->size(); ++i) {
    At item(list, i);
    std::string type = readValue<std::string>(item);
    Component* c = o.componentByType(type);
    if (!c) item.fail("'" + o.name() + "' has no component '" + type + "' to remove");
    world_.discardUnstartedComponent(*c);
    std::erase_if(o.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
}

void SceneLoader::applyCommon(Object& o, const At& at) {
  with(at, "name", [&](const At& v) { o.setName(readValue<std::string>(v)); });
  with(at, "tag", [&](const At& v) { o.setTag(readValue<std::string>(v)); });
  with(at, "layer", [&](const At& v) {
    std::string layer = readValue<std::string>(v);
    int index = world_.layers().index(layer);
    if (index < 0) v.fail("unknown layer '" + layer + "'");
    o.layer_ = index;
  });
  with(at, "active", [&](const At& v) { o.activeSelf_ = readValue<bool>(v); });
  with(at, "position", [&](const At& v) { o.setLocalPosition(readPlacement(v)); });
  with(at, "rotation", [&](const At& v) { o.setLocalRotation(readRotation(v)); });
  with(at, "scale", [&](const At& v) { o.setLocalScale(readPlacement(v)); });
}

void SceneLoader::applyComponents(Object& o, const At& at, bool mergeExisting) {
  const json* found = at.find("components");
  if (!found) return;
  At list(at, "components", *found);
  if (!found->is_array()) list.fail("components must be an array");
  for (size_t i = 0; i < found->size(); ++i) {
    At cw(list, i);
    const json& cj = cw.j;
    // Its class and whether it is on, in one look over its few keys.
    const json* typeValue = nullptr;
    const json* enabledValue = nullptr;
    if (cj.is_object())
      for (auto it = cj.begin(); it != cj.end(); ++it) {
        if (it.key() == "type") typeValue = &*it;
        if (it.key() == "enabled") enabledValue = &*it;
      }
    if (!typeValue || !typeValue->is_string()) cw.fail("a component needs a \"type\" naming its class");
    const std::string& type = typeValue->get_ref<const std::string&>();
    const ClassInfoBase* info = world_.registry().find(type);
    if (!info) At(cw, "type", *typeValue).fail("unknown component '" + type + "'");
    Component* c = mergeExisting ? o.componentByType(type) : nullptr;
    if (!c) {
      auto made = info->make();
      c = made.get();
      o.attach(std::move(made));
    }
    if (enabledValue) c->enabled_ = readValue<bool>(At(cw, "enabled", *enabledValue));
    links_->base = base_;
    links_->owner = &o;
    links_->document = &cw.doc;
    std::string where;  // made once, for the first link among the fields
    links_->where = [&] { return where.empty() ? (where = cw.text()) : where; };
    try {
      info->readFields(*c, cj, *links_);
    } catch (const FieldError& e) {
      links_->where = nullptr;
      if (e.field.empty()) cw.fail(e.what());
      cw.doc.fail(cw.pointer() / e.field, e.what());
    } catch (const DataError&) {
      links_->where = nullptr;
      throw;
    } catch (const std::exception& e) {
      links_->where = nullptr;
      cw.fail(e.what());
    }
    links_->where = nullptr;
  }
}

void SceneLoader::applyPatch(Object& o, const At& at, int depth) {
  checkKeys(at, kPatchKeys, "a change to a template's child");
  applyCommon(o, at);
  removeComponents(o, at);
  applyComponents(o, at, true);
  appendChildren(o, at, base_ == nullptr, depth + 1);
}

namespace {
Object* findAmong(const std::vector<Object*>& roots, std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (Object* r : roots) {
    if (r->name() != first || r->destroyRequested()) continue;
    if (slash == std::string_view::npos) return r;
    if (Object* o = r->find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}
}  // namespace

void SceneLoader::resolveLinks(const std::vector<Object*>& sceneRoots) {
  LinkContext& ctx = *links_;
  for (auto& p : ctx.pending) {
    Object* target = nullptr;
    bool fromScene = p.base == nullptr || (!p.path.empty() && p.path.front() == '/');
    if (p.path == "." || p.path.rfind("./", 0) == 0) {
      target = p.path == "." ? p.owner : p.owner->find(p.path.substr(2));
    } else if (fromScene) {
      target = findAmong(sceneRoots, p.path);
    } else {
      target = (p.path == "." || p.path.empty()) ? p.base : p.base->find(p.path);
    }
    auto* doc = static_cast<const JsonDocument*>(p.document);
    if (!target) doc->fail(Pointer(p.where), "the link '" + p.path + "' names no object");
    try {
      p.apply(target);
    } catch (const FieldError& e) {
      doc->fail(Pointer(p.where), e.what());
    }
  }
  ctx.pending.clear();
}

}  // namespace eng
