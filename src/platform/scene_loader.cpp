#include "platform/scene_loader.h"

#include <algorithm>
#include <functional>
#include <set>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace eng {

namespace {
constexpr int kMaxTemplateDepth = 16;  // templates inside templates; deeper is a loop
using json = nlohmann::json;
using Pointer = json::json_pointer;

const std::set<std::string, std::less<>> kObjectKeys = {"name", "tag", "layer", "active", "position",
                                                        "rotation", "scale", "components", "children", "about"};
const std::set<std::string, std::less<>> kInstanceKeys = {"template", "name",       "tag",      "layer",
                                                          "active",   "position",   "rotation", "scale",
                                                          "remove",   "components", "children", "set",
                                                          "about"};
const std::set<std::string, std::less<>> kPatchKeys = {"name",  "tag",        "layer",    "active",
                                                       "position", "rotation", "scale",    "remove",
                                                       "components", "children", "about"};
const std::set<std::string, std::less<>> kDerivedKeys = {"base",   "name",     "tag",        "layer",    "active",
                                                         "position", "rotation", "scale",    "remove",
                                                         "components", "children", "set", "about"};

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

void checkKeys(const JsonDocument& doc, const Pointer& where, const std::set<std::string, std::less<>>& allowed,
               const char* what) {
  const json& j = doc.root[where];
  if (!j.is_object()) doc.fail(where, std::string("expected ") + what + " (a JSON object)");
  for (auto& [k, v] : j.items())
    if (!allowed.count(k)) doc.fail(where / k, std::string("unknown key '") + k + "' in " + what);
}

template <class T>
T readValue(const JsonDocument& doc, const Pointer& where) {
  T v{};
  LinkContext none;
  try {
    FieldCodec<T>::read(doc.root[where], v, none);
  } catch (const FieldError& e) {
    doc.fail(where, e.what());
  }
  return v;
}

// A position or scale: within the extent the physics takes, as the objects' bodies go there.
Vec3 readPlacement(const JsonDocument& doc, const Pointer& where) {
  try {
    detail::requireWithin(doc.root[where], kMaxWorldExtent);
  } catch (const FieldError& e) {
    doc.fail(where, e.what());
  }
  return readValue<Vec3>(doc, where);
}

Vec3 readRotation(const JsonDocument& doc, const Pointer& where) {
  const json& j = doc.root[where];
  if (j.is_number()) return {0, 0, readValue<float>(doc, where)};
  return readValue<Vec3>(doc, where);
}
}  // namespace

bool SceneLoader::sceneExists(World& world, std::string_view name) {
  if (world.resources().exists(sceneResource(name), ".json")) return true;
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
  if (world_.resources().exists(sceneResource(name), ".json")) {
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
  collectResources(doc, p->resources, 0);
  checkSpawns(doc, 0);
  std::sort(p->resources.begin(), p->resources.end());
  p->resources.erase(std::unique(p->resources.begin(), p->resources.end()), p->resources.end());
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
  std::function<void(const json&, std::string_view)> walk = [&](const json& j, std::string_view key) {
    if (j.is_string()) {
      const std::string& s = j.get_ref<const std::string&>();
      if (s.empty() || s.size() > 200 || s.find('/') == std::string::npos) return;
      try {
        // A template named by a field (the bubble the Hero fires) counts as one named
        // by the scene: what it shows and plays is loaded with the scene.
        if ((key == "template" || s.starts_with("Prefabs/")) && res.exists(s, ".json")) {
          collectResources(res.json(s), named, depth + 1);
        } else if (res.exists(s, ".png") || res.exists(s, ".ogg")) {
          named.push_back(s);
        } else if (key == "controller" && res.exists(s, ".json")) {
          named.push_back(s);  // an animator's states and clips, read ahead too
        }
      } catch (const DataError&) {
        // Not a resource path; the build reports real problems with a line.
      }
    } else if (j.is_object()) {
      for (auto& [k, v] : j.items()) walk(v, k);
    } else if (j.is_array()) {
      for (auto& v : j) walk(v, {});
    }
  };
  collecting_.push_back(&doc);
  walk(doc.root, {});
  collecting_.pop_back();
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
      o = buildTemplate(path, nullptr, Pointer(""), 0);  // a template based on another too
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
    const json& objects = doc.root["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
      Pointer where = Pointer("/objects") / i;
      roots.push_back(objects[i].contains("template") ? buildInstance(doc, where, nullptr, 0)
                                                       : buildObject(doc, where, nullptr, true, 0));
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
    o = buildTemplate(path, nullptr, Pointer(""), 0);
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

std::unique_ptr<Object> SceneLoader::buildObject(const JsonDocument& doc, const Pointer& where, Object* parent,
                                                 bool sceneLevel, int depth) {
  checkKeys(doc, where, kObjectKeys, "an object");
  const json& j = doc.root[where];
  std::string name = j.contains("name") ? readValue<std::string>(doc, where / "name") : std::string("Object");
  auto o = std::make_unique<Object>(world_, name);
  o->parent_ = parent;
  o->parentChanged();
  Object* savedBase = base_;
  if (!sceneLevel && !parent) base_ = o.get();  // a template's root: its links are relative to it
  applyCommon(*o, doc, where);
  applyComponents(*o, doc, where, false);
  appendChildren(*o, doc, where, sceneLevel, depth);
  base_ = savedBase;
  return o;
}

std::unique_ptr<Object> SceneLoader::buildInstance(const JsonDocument& doc, const Pointer& where, Object* parent,
                                                   int depth) {
  checkKeys(doc, where, kInstanceKeys, "a template instance");
  if (depth >= kMaxTemplateDepth) doc.fail(where, "templates nest too deeply");
  std::string path = readValue<std::string>(doc, where / "template");
  Object* savedBase = base_;
  base_ = nullptr;
  auto o = buildTemplate(path, &doc, where / "template", depth + 1);
  o->templatePath_ = path;
  o->parent_ = parent;
  o->parentChanged();
  // The instance's own values: links in them are relative to the file that has them.
  base_ = savedBase;
  applyCommon(*o, doc, where);
  removeComponents(*o, doc, where);
  applyComponents(*o, doc, where, true);
  appendChildren(*o, doc, where, base_ == nullptr, depth + 1);
  applySet(*o, doc, where, path, depth);
  return o;
}

const JsonDocument& SceneLoader::templateDocument(const std::string& path, const JsonDocument* from,
                                                  const Pointer& where) {
  Resources& res = world_.resources();
  try {
    if (!res.exists(path, ".json")) {
      if (!from) throw DataError(res.filePath(path, ".json"), 0, "there is no object template '" + path + "'");
      from->fail(where, "there is no object template '" + path + "'");
    }
    return res.json(path);
  } catch (const DataError& e) {
    if (!from || e.file == from->file) throw;
    from->fail(where, e.what());
  }
}

std::unique_ptr<Object> SceneLoader::buildTemplate(const std::string& path, const JsonDocument* from,
                                                   const Pointer& where, int depth) {
  const JsonDocument& doc = templateDocument(path, from, where);
  if (std::find(chain_.begin(), chain_.end(), path) != chain_.end()) {
    std::string cycle = "the templates form a cycle: " + describeCycle(chain_, path);
    if (from) from->fail(where, cycle);
    doc.fail(Pointer(""), cycle);
  }
  if (depth >= kMaxTemplateDepth) {
    if (from) from->fail(where, "templates nest too deeply");
    doc.fail(Pointer(""), "templates nest too deeply");
  }
  ChainGuard guard(chain_, path);
  std::unique_ptr<Object> o;
  if (doc.root.is_object() && doc.root.contains("base")) {
    o = buildDerived(doc, depth);
  } else {
    o = buildObject(doc, Pointer(""), nullptr, false, depth);
  }
  return o;
}

std::unique_ptr<Object> SceneLoader::buildDerived(const JsonDocument& doc, int depth) {
  checkKeys(doc, Pointer(""), kDerivedKeys, "a template based on another");
  std::string basePath = readValue<std::string>(doc, Pointer("/base"));
  auto o = buildTemplate(basePath, &doc, Pointer("/base"), depth + 1);
  // The overrides are this file's own: their links are relative to the whole new root.
  Object* savedBase = base_;
  base_ = o.get();
  applyCommon(*o, doc, Pointer(""));
  removeComponents(*o, doc, Pointer(""));
  applyComponents(*o, doc, Pointer(""), true);
  appendChildren(*o, doc, Pointer(""), false, depth);
  applySet(*o, doc, Pointer(""), basePath, depth);
  base_ = savedBase;
  return o;
}

void SceneLoader::appendChildren(Object& o, const JsonDocument& doc, const Pointer& where, bool sceneLevel, int depth) {
  const json& j = doc.root[where];
  if (!j.contains("children")) return;
  const json& ch = j["children"];
  if (!ch.is_array()) doc.fail(where / "children", "children must be an array of objects");
  for (size_t i = 0; i < ch.size(); ++i) {
    Pointer cw = where / "children" / i;
    o.children_.push_back(ch[i].contains("template") ? buildInstance(doc, cw, &o, depth)
                                                      : buildObject(doc, cw, &o, sceneLevel, depth));
  }
}

void SceneLoader::applySet(Object& o, const JsonDocument& doc, const Pointer& where, const std::string& templatePath,
                           int depth) {
  const json& j = doc.root[where];
  if (!j.contains("set")) return;
  if (!j["set"].is_object()) doc.fail(where / "set", "set must map child paths to changes");
  for (auto& [childPath, patch] : j["set"].items()) {
    Object* target = childPath.empty() || childPath == "." ? &o : o.find(childPath);
    if (!target)
      doc.fail(where / "set" / childPath, "the template '" + templatePath + "' has no child '" + childPath + "'");
    applyPatch(*target, doc, where / "set" / childPath, depth);
  }
}

void SceneLoader::removeComponents(Object& o, const JsonDocument& doc, const Pointer& where) {
  const json& j = doc.root[where];
  if (!j.contains("remove")) return;
  const json& list = j["remove"];
  if (!list.is_array()) doc.fail(where / "remove", "remove must list component types");
  for (size_t i = 0; i < list.size(); ++i) {
    std::string type = readValue<std::string>(doc, where / "remove" / i);
    Component* c = o.componentByType(type);
    if (!c) doc.fail(where / "remove" / i, "'" + o.name() + "' has no component '" + type + "' to remove");
    world_.discardUnstartedComponent(*c);
    std::erase_if(o.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
}

void SceneLoader::applyCommon(Object& o, const JsonDocument& doc, const Pointer& where) {
  const json& j = doc.root[where];
  if (j.contains("name")) o.setName(readValue<std::string>(doc, where / "name"));
  if (j.contains("tag")) o.setTag(readValue<std::string>(doc, where / "tag"));
  if (j.contains("layer")) {
    std::string layer = readValue<std::string>(doc, where / "layer");
    int index = world_.layers().index(layer);
    if (index < 0) doc.fail(where / "layer", "unknown layer '" + layer + "'");
    o.layer_ = index;
  }
  if (j.contains("active")) o.activeSelf_ = readValue<bool>(doc, where / "active");
  if (j.contains("position")) o.setLocalPosition(readPlacement(doc, where / "position"));
  if (j.contains("rotation")) o.setLocalRotation(readRotation(doc, where / "rotation"));
  if (j.contains("scale")) o.setLocalScale(readPlacement(doc, where / "scale"));
}

void SceneLoader::applyComponents(Object& o, const JsonDocument& doc, const Pointer& where, bool mergeExisting) {
  const json& j = doc.root[where];
  if (!j.contains("components")) return;
  const json& list = j["components"];
  if (!list.is_array()) doc.fail(where / "components", "components must be an array");
  for (size_t i = 0; i < list.size(); ++i) {
    Pointer cw = where / "components" / i;
    const json& cj = list[i];
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
      doc.fail(cw, "a component needs a \"type\" naming its class");
    std::string type = cj["type"].get<std::string>();
    const ClassInfoBase* info = world_.registry().find(type);
    if (!info) doc.fail(cw / "type", "unknown component '" + type + "'");
    Component* c = mergeExisting ? o.componentByType(type) : nullptr;
    if (!c) {
      auto made = info->make();
      c = made.get();
      o.attach(std::move(made));
    }
    if (cj.contains("enabled")) c->enabled_ = readValue<bool>(doc, cw / "enabled");
    links_->base = base_;
    links_->owner = &o;
    links_->document = &doc;
    links_->where = cw.to_string();
    try {
      info->readFields(*c, cj, *links_);
    } catch (const FieldError& e) {
      doc.fail(e.field.empty() ? cw : cw / e.field, e.what());
    } catch (const DataError&) {
      throw;
    } catch (const std::exception& e) {
      doc.fail(cw, e.what());
    }
  }
}

void SceneLoader::applyPatch(Object& o, const JsonDocument& doc, const Pointer& where, int depth) {
  checkKeys(doc, where, kPatchKeys, "a change to a template's child");
  applyCommon(o, doc, where);
  removeComponents(o, doc, where);
  applyComponents(o, doc, where, true);
  appendChildren(o, doc, where, base_ == nullptr, depth + 1);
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
