// Resources by path under the asset root: "Prefabs/Objects/SmallBubble" names
// <root>/Prefabs/Objects/SmallBubble.json, "Sprites/UI/music" <root>/Sprites/UI/music.png.
// A path that tries to leave the root is refused. JSON files are parsed once and cached;
// a malformed one gives a DataError naming the file and line.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

// Bad data: names the file, the line where known, and what is wrong.
struct DataError : std::runtime_error {
  DataError(const std::string& file, int line, const std::string& what);
  std::string file;
  int line;
  std::string reason;
};

// A parsed JSON file with its text kept, so later checks can name a line.
struct JsonDocument {
  std::string file;  // path relative to the asset root, for messages
  std::string text;
  nlohmann::json root;
  // Line of the value at a JSON pointer ("/objects/3/components/0"), 0 if not found.
  int lineOf(const nlohmann::json::json_pointer& where) const;
  [[noreturn]] void fail(const nlohmann::json::json_pointer& where, const std::string& what) const;
  // The pictures and sounds it names, its templates' included, once a scene load has
  // looked (the files do not change while the game runs).
  mutable std::optional<std::vector<std::string>> resourcesNamed;
  // Whether every template its components make during play was found to load (a scene's
  // load checks them; once passed, the check holds for the World's life).
  mutable bool spawnsChecked = false;
};

class Resources {
 public:
  explicit Resources(std::string root);
  const std::string& root() const { return root_; }
  // Validates a resource path and makes the file path; throws DataError when it leaves
  // the asset root (also through a link: what it names is checked with links resolved)
  // or is malformed.
  std::string filePath(std::string_view resourcePath, std::string_view extension) const;
  bool exists(std::string_view resourcePath, std::string_view extension) const;
  // True when the path was found before as a file of another extension (a sound asked for
  // as a picture): no look at the disk, where exists() would look again.
  bool foundAsAnother(std::string_view resourcePath, std::string_view extension) const;
  // The parsed JSON file of a resource path (cached).
  const JsonDocument& json(std::string_view resourcePath);
  // Puts data made by code (a composed level scene) in the cache under a resource path.
  const JsonDocument& addGenerated(std::string resourcePath, std::string file, nlohmann::json root);
  // Reads a file as text with a clear error when it is missing, not a regular file, or
  // larger than kMaxFileBytes.
  static constexpr size_t kMaxFileBytes = 64u << 20;
  static std::string readText(const std::string& path, const std::string& nameForMessages);

 private:
  // Refuses a file whose real place, links resolved, is outside the asset root.
  void refuseLinksOut(const std::string& file, const std::string& resourcePath) const;

  std::string root_;
  mutable std::string realRoot_;  // the root with its links resolved, once known
  // The checked file paths of the resources found there, by path and extension: objects
  // made mid-level (a bubble's pop, a coin) ask again each time, and a file does not go
  // away while the game runs. One not there is looked for again (it may be written yet).
  mutable std::map<std::string, std::string, std::less<>> found_;
  mutable std::map<std::string, std::string, std::less<>> realFolders_;  // a folder's path, links resolved
  std::map<std::string, std::unique_ptr<JsonDocument>, std::less<>> cache_;
};

// JSON text as data, with what the parser lets through refused as well: nesting deeper
// than kMaxJsonDepth (whoever walks the data would run out of stack) and a number beyond
// what a double holds (1e400). Throws DataError naming `file`, the line and the fault.
inline constexpr int kMaxJsonDepth = 100;
nlohmann::json parseJsonText(std::string_view text, const std::string& file);

// Line (1-based) of the value a JSON pointer names inside `text`, 0 when it is not there.
int jsonLineOf(std::string_view text, const nlohmann::json::json_pointer& where);
// Lines of the elements of the array at `where`, found in one pass (a map's many objects);
// empty when it is not there.
std::vector<int> jsonElementLines(std::string_view text, const nlohmann::json::json_pointer& where);

}  // namespace eng
