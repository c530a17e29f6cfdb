// Reading the editor's JSON files: values by key with messages that name the file, the
// line and the key, paths relative to the file, and custom properties. Used by the map
// reader (tiled_map.cpp) only.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/resources.h"
#include "platform/tilemap/tiled_map.h"

namespace eng::tiled {

using json = nlohmann::json;
using Pointer = json::json_pointer;

// One JSON file being read, with the folder inside the asset root that its paths start from.
struct Source {
  JsonDocument doc;
  std::string folder;
  const json& at(const Pointer& p) const { return doc.root[p]; }
  [[noreturn]] void fail(const Pointer& p, const std::string& what) const { doc.fail(p, what); }
  int line(const Pointer& p) const { return doc.lineOf(p); }
};

// Parses a file's text; `fileInRoot` is its path inside the asset root.
Source parseSource(const Resources& res, std::string_view fileInRoot, const std::string& text);

const json* optional(const Source& s, const Pointer& where, const char* key);
int readInt(const Source& s, const Pointer& where, const char* key, int min);
int readIntOr(const Source& s, const Pointer& where, const char* key, int min, int fallback);
float readFloatOr(const Source& s, const Pointer& where, const char* key, float fallback);
std::string readTextOr(const Source& s, const Pointer& where, const char* key, std::string fallback);
bool readBoolOr(const Source& s, const Pointer& where, const char* key, bool fallback);

// A path written relative to the file, as a path inside the asset root with its extension.
std::string resolvePath(const Source& s, const Pointer& where, const std::string& relative);
// A picture path as the engine's resource path (no extension); only PNG pictures.
std::string picturePath(const Source& s, const Pointer& where, const std::string& relative);
// The "properties" array of the object at `where`.
TiledProperties readProperties(const Source& s, const Pointer& where);

}  // namespace eng::tiled
