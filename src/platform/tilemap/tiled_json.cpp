/*
 * Turns JSON text into a Source and reads typed values from it by pointer and key. The readers
 * look a key up through `optional`, return the fallback when it is absent, and call Source::fail,
 * which does not return, when the value has the wrong type. Paths are resolved against the
 * Source's folder and kept inside the asset root; readProperties builds on the same helpers.
 */
#include "platform/tilemap/tiled_json.h"

#include <filesystem>
#include <set>

#include "platform/field_codec.h"

namespace eng::tiled {

namespace fs = std::filesystem;

namespace {
constexpr long long kMaxNumber = 1 << 20;  // sizes and ids beyond this are mistakes, not maps

const std::set<std::string, std::less<>> kPropertyTypes = {"string", "int",  "float",  "bool",
                                                           "color",  "file", "object", "class"};
}  // namespace

Source parseSource(const Resources& res, std::string_view fileInRoot, const std::string& text) {
  Source s;
  s.doc.file = res.root() + "/" + std::string(fileInRoot);
  s.doc.text = text;
  // Relative to the asset root, unlike doc.file: "maps/a.tmj" gives "maps", the start for the
  // paths written in that file.
  s.folder = fs::path(std::string(fileInRoot)).parent_path().generic_string();
  s.doc.root = parseJsonText(text, s.doc.file);
  if (!s.doc.root.is_object()) s.fail(Pointer(""), "expected a JSON object");
  return s;
}

const json* optional(const Source& s, const Pointer& where, const char* key) {
  const json& j = s.at(where);
  // A key holding null is still found, so the readers refuse it as a wrong type instead of using
  // the fallback.
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

namespace {
// A null `fallback` makes the key required. The fallback itself is not checked against `min`.
int readIntFrom(const Source& s, const Pointer& where, const char* key, int min, const int* fallback) {
  const json* v = optional(s, where, key);
  if (!v) {
    if (fallback) return *fallback;
    s.fail(where, std::string("\"") + key + "\" is missing");
  }
  // The type is tested before the value is fetched, and the bound of 1048576 is applied as long
  // long, before narrowing to int.
  if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > kMaxNumber)
    s.fail(where / key, std::string("\"") + key + "\" must be a whole number of at least " + std::to_string(min));
  return v->get<int>();
}

}  // namespace

int readInt(const Source& s, const Pointer& where, const char* key, int min) {
  return readIntFrom(s, where, key, min, nullptr);
}

int readIntOr(const Source& s, const Pointer& where, const char* key, int min, int fallback) {
  return readIntFrom(s, where, key, min, &fallback);
}

float readFloatOr(const Source& s, const Pointer& where, const char* key, float fallback) {
  const json* v = optional(s, where, key);
  if (!v) return fallback;
  if (!v->is_number()) s.fail(where / key, std::string("\"") + key + "\" must be a number");
  try {
    // A FieldError is passed on through fail, so that the message names the key and its place in
    // the file.
    return detail::readNumber<float>(*v);
  } catch (const FieldError& e) {
    s.fail(where / key, std::string("\"") + key + "\": " + e.what());
  }
}

std::string readTextOr(const Source& s, const Pointer& where, const char* key, std::string fallback) {
  const json* v = optional(s, where, key);
  if (!v) return fallback;
  if (!v->is_string()) s.fail(where / key, std::string("\"") + key + "\" must be a text");
  return v->get<std::string>();
}

bool readBoolOr(const Source& s, const Pointer& where, const char* key, bool fallback) {
  const json* v = optional(s, where, key);
  if (!v) return fallback;
  if (!v->is_boolean()) s.fail(where / key, std::string("\"") + key + "\" must be true or false");
  return v->get<bool>();
}

// A path written relative to the file, as a path inside the asset root with its extension.
std::string resolvePath(const Source& s, const Pointer& where, const std::string& relative) {
  // Backslashes separate folders on some systems only, so a path with one would not mean the same
  // everywhere.
  if (relative.empty() || fs::path(relative).is_absolute() || relative.find('\\') != std::string::npos)
    s.fail(where, "'" + relative + "' must be a path relative to this file");
  // Normalised first, so that only a path that really climbs out starts with "..": from "maps",
  // "../tiles/a.png" becomes "tiles/a.png", while "../../a.png" becomes "../a.png" and is refused.
  std::string p = (fs::path(s.folder) / relative).lexically_normal().generic_string();
  if (p == ".." || p.rfind("../", 0) == 0) s.fail(where, "'" + relative + "' leaves the asset folder");
  return p;
}

// A picture path as the engine's resource path (no extension); only PNG pictures.
std::string picturePath(const Source& s, const Pointer& where, const std::string& relative) {
  std::string p = resolvePath(s, where, relative);
  // The size test comes first because size() - 4 would wrap round for a shorter path. The
  // comparison is case-sensitive, so ".PNG" is refused.
  if (p.size() < 5 || p.substr(p.size() - 4) != ".png") s.fail(where, "the picture '" + relative + "' is not a PNG file");
  return p.substr(0, p.size() - 4);
}

TiledProperties readProperties(const Source& s, const Pointer& where) {
  TiledProperties out;
  const json* list = optional(s, where, "properties");
  if (!list) return out;
  if (!list->is_array()) s.fail(where / "properties", "\"properties\" must be an array");
  for (size_t i = 0; i < list->size(); ++i) {
    Pointer pw = where / "properties" / i;
    const json& p = (*list)[i];
    if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value"))
      s.fail(pw, "a property needs a \"name\" and a \"value\"");
    // A property without a type counts as a string.
    std::string type = readTextOr(s, pw, "type", "string");
    if (!kPropertyTypes.count(type)) s.fail(pw / "type", "unknown property type '" + type + "'");
    const json& v = p["value"];
    // An "object" property holds the id of an object, hence a whole number. "float" also takes
    // whole numbers, and the last branch is "class", whose value is a JSON object.
    bool ok = type == "string" || type == "color" || type == "file" ? v.is_string()
              : type == "int" || type == "object"                   ? v.is_number_integer()
              : type == "float"                                     ? v.is_number()
              : type == "bool"                                      ? v.is_boolean()
                                                                    : v.is_object();
    if (!ok) s.fail(pw / "value", "the value of '" + p["name"].get<std::string>() + "' is not a " + type);
    // When a name occurs twice, the later property replaces the earlier one.
    out[p["name"].get<std::string>()] = {type, v};
  }
  return out;
}

}  // namespace eng::tiled
