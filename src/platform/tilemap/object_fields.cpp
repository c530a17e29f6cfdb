/*
 * Changes one field in an object's JSON description, without building the object. setObjectField()
 * splits the target text, collectTypes() lists the component classes at that place, and the first
 * registered class with the field is chosen. The value is tried on a scratch component before
 * writeValue() stores it, so a refused value leaves the description as it was. Templates are only
 * read: a change to something that comes from a template is stored in the instance, on top of it.
 */
#include "platform/tilemap/object_fields.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/field_codec.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace eng {

namespace {
using json = nlohmann::json;
// Bounds the recursion of collectTypes(), which counts steps into a template and steps down to a
// child alike.
constexpr int kMaxTemplateDepth = 16;

struct Target {
  std::string childPath;  // empty: the object itself
  std::string component;  // empty: the first that has the field
  std::string field;
};

// Splits at the last slash, then at the first dot after it: "Body/Arm/Image.color" gives the path
// "Body/Arm", the component "Image" and the field "color". A plain "color" leaves the first two
// empty. Dots in the child path are left alone.
Target parseTarget(std::string_view t) {
  Target out;
  size_t slash = t.rfind('/');
  std::string_view last = t;
  if (slash != std::string_view::npos) {
    out.childPath = std::string(t.substr(0, slash));
    last = t.substr(slash + 1);
  }
  size_t dot = last.find('.');
  if (dot != std::string_view::npos) {
    out.component = std::string(last.substr(0, dot));
    last = last.substr(dot + 1);
  }
  out.field = std::string(last);
  if (out.field.empty()) throw FieldError("'" + std::string(t) + "' names no field");
  return out;
}

// The template an instance is made from, or the base a template is based on: either way
// the object is that template's tree with the description's own changes on top.
const char* templateKey(const json& spec) { return spec.contains("template") ? "template" : "base"; }

// Call it only when isInstance() holds: operator[] on a const json needs the key to be there.
const json& templateRoot(World& world, const json& spec) {
  const json& path = spec[templateKey(spec)];
  if (!path.is_string()) throw FieldError("an instance's \"template\" must be a resource path");
  Resources& res = world.resources();
  std::string p = path.get<std::string>();
  if (!res.exists(p, ".json")) throw FieldError("there is no object template '" + p + "'");
  return res.json(p).root;
}

bool isInstance(const json& spec) { return spec.is_object() && (spec.contains("template") || spec.contains("base")); }

// The description's own name wins, then that of its template, followed down the chain.
std::string nameOf(World& world, const json& spec) {
  if (spec.contains("name") && spec["name"].is_string()) return spec["name"].get<std::string>();
  if (isInstance(spec)) return nameOf(world, templateRoot(world, spec));
  return "Object";
}

std::pair<std::string_view, std::string_view> firstSegment(std::string_view path) {
  size_t slash = path.find('/');
  if (slash == std::string_view::npos) return {path, {}};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

// Looks only at children written in this description, not at its template's; of two with the same
// name the first is taken.
const json* childNamed(World& world, const json& spec, std::string_view name) {
  if (!spec.contains("children") || !spec["children"].is_array()) return nullptr;
  for (const json& c : spec["children"])
    if (nameOf(world, c) == name) return &c;
  return nullptr;
}

// The changes an object's description makes to its own components or its template's:
// "remove", then "components".
void applyChanges(const json& changes, std::vector<std::string>& out) {
  // Removal comes first, so a class both removed and listed is added again, at the end: Image,
  // Label with Image removed and listed becomes Label, Image. The order matters, as a target
  // without a component takes the first class that has the field.
  if (changes.contains("remove") && changes["remove"].is_array())
    for (const json& r : changes["remove"])
      if (r.is_string()) std::erase(out, r.get<std::string>());
  if (changes.contains("components") && changes["components"].is_array())
    for (const json& c : changes["components"])
      if (c.contains("type") && c["type"].is_string() && std::find(out.begin(), out.end(), c["type"]) == out.end())
        out.push_back(c["type"].get<std::string>());
}

// The component classes on the object at `path` below `spec`, following templates;
// false when there is no such object.
bool collectTypes(World& world, const json& spec, std::string_view path, std::vector<std::string>& out, int depth) {
  if (depth > kMaxTemplateDepth) throw FieldError("templates nest too deeply");
  if (path.empty()) {
    // The template's classes go in first, since this description's changes apply to them.
    if (isInstance(spec)) collectTypes(world, templateRoot(world, spec), {}, out, depth + 1);
    applyChanges(spec, out);
    return true;
  }
  auto [first, rest] = firstSegment(path);
  // A child written here decides the answer; the template is asked only when there is none of that
  // name.
  if (const json* child = childNamed(world, spec, first)) return collectTypes(world, *child, rest, out, depth + 1);
  if (!isInstance(spec) || !collectTypes(world, templateRoot(world, spec), path, out, depth + 1)) return false;
  // "set" is keyed by the whole path below the instance, such as "Body/Arm", not by one segment.
  if (spec.contains("set") && spec["set"].is_object() && spec["set"].contains(std::string(path)))
    applyChanges(spec["set"][std::string(path)], out);
  return true;
}

// Numbers in brackets written as text ("-9, -1.28, 0" or "[-9, -1.28, 0]").
json numbersFromText(const std::string& text) {
  std::string t = text;
  for (char& c : t)
    if (c == ',' || c == '[' || c == ']') c = ' ';
  std::istringstream in(t);
  json out = json::array();
  double v;
  while (in >> v) out.push_back(v);
  // Reading stops at the first thing that is not a number, so "1, x" ends before the end of the
  // text and is refused. Text with no numbers at all gives an empty array.
  if (!in.eof()) throw FieldError("'" + text + "' is not a list of numbers");
  return out;
}

// The value as the field reads it, checked on a scratch component of the class.
json checkedValue(World& world, const ClassInfoBase& info, const FieldInfo& field, const json& value) {
  auto scratch = info.make();
  json v = value;
  // What a fresh component writes shows the field's form: text is split into numbers only where
  // the field is an array, so a text field keeps its commas.
  if (v.is_string() && field.write(*scratch).is_array()) v = numbersFromText(v.get<std::string>());
  LinkContext ctx;
  ctx.world = &world;
  try {
    field.read(*scratch, v, ctx);
  } catch (const FieldError& e) {
    throw FieldError(info.name() + "." + field.name + ": " + e.what());
  }
  return v;
}

// Finds the entry for a class or appends one, replacing anything that is not an array, such as the
// null of a key just created. The reference points into the array, so use it before adding another
// entry.
json& entryOfType(json& components, const std::string& type) {
  if (!components.is_array()) components = json::array();
  for (json& c : components)
    if (c.contains("type") && c["type"] == type) return c;
  components.push_back({{"type", type}});
  return components.back();
}

void writeValue(World& world, json& spec, std::string_view path, const std::string& type, const std::string& field,
                const json& value) {
  if (isInstance(spec)) {
    // An instance keeps the change itself: under its own "components" for an empty path, otherwise
    // under "set" for that path. Missing keys are created by operator[].
    json& holder = path.empty() ? spec : spec["set"][std::string(path)];
    entryOfType(holder["components"], type)[field] = value;
    return;
  }
  if (path.empty()) {
    entryOfType(spec["components"], type)[field] = value;
    return;
  }
  auto [first, rest] = firstSegment(path);
  // A plain object holds its children directly, so the write goes down one segment. If that child
  // is an instance, the rest of the path becomes its "set" key.
  for (json& c : spec["children"])
    if (nameOf(world, c) == first) return writeValue(world, c, rest, type, field, value);
}
}  // namespace

std::string objectSpecName(World& world, const json& objectSpec) { return nameOf(world, objectSpec); }

void setObjectField(World& world, json& objectSpec, std::string_view targetText, const json& value) {
  Target target = parseTarget(targetText);
  std::vector<std::string> types;
  if (!collectTypes(world, objectSpec, target.childPath, types, 0))
    throw FieldError("there is no child '" + target.childPath + "'");
  for (const std::string& type : types) {
    if (!target.component.empty() && type != target.component) continue;
    const ClassInfoBase* info = world.registry().find(type);
    // A class the registry does not know has no field list and is passed over like one without the
    // field.
    const FieldInfo* field = info ? info->field(target.field) : nullptr;
    if (!field) continue;
    writeValue(world, objectSpec, target.childPath, type, target.field, checkedValue(world, *info, *field, value));
    return;
  }
  // Reached when no class matched; a named component that exists but lacks the field ends here as
  // well.
  std::string where = target.childPath.empty() ? "the object" : "'" + target.childPath + "'";
  if (!target.component.empty()) throw FieldError(where + " has no component " + target.component + " with a field '" + target.field + "'");
  throw FieldError("no component of " + where + " has a field '" + target.field + "'");
}

}  // namespace eng
