#include "shared/save_tool.h"

#include <iostream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "platform/file_io.h"
#include "shared/persistent_data.h"

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
// The inspector reads no more JSON than this from its input.
constexpr std::size_t kMaxJsonBytes = 1 << 20;

// Beside the record's seven fields, the maps' bookkeeping when it is not what writing
// their entries afresh gives, so that a dump writes back to the same bytes.
constexpr const char* kMapForm = "SavedMapForm";

constexpr const char* kUsageText =
    "usage: sudsword save dump FILE\n"
    "       sudsword save write FILE < saved-game.json\n";

// One line, with ", " and ": " between the parts, as people write JSON by hand.
void printJson(std::ostream& out, const nlohmann::ordered_json& json) {
  if (!json.is_object()) {
    out << json.dump();
    return;
  }
  out << '{';
  const char* separator = "";
  for (const auto& [key, value] : json.items()) {
    out << separator << nlohmann::ordered_json(key).dump() << ": ";
    printJson(out, value);
    separator = ", ";
  }
  out << '}';
}

// Parses JSON, refusing an object that names a key twice (the parser itself
// would keep one of them silently).
nlohmann::ordered_json parseStrict(const std::string& text) {
  std::vector<std::set<std::string>> keysPerObject;
  const auto check = [&](int /*depth*/, nlohmann::ordered_json::parse_event_t event,
                         nlohmann::ordered_json& parsed) {
    using Event = nlohmann::ordered_json::parse_event_t;
    if (event == Event::object_start) {
      keysPerObject.emplace_back();
    } else if (event == Event::object_end) {
      keysPerObject.pop_back();
    } else if (event == Event::key && !keysPerObject.back().insert(parsed.get<std::string>()).second) {
      throw std::invalid_argument("the key \"" + parsed.get<std::string>() + "\" appears twice");
    }
    return true;
  };
  return nlohmann::ordered_json::parse(text, check);
}

std::string readInput(std::istream& in) {
  std::string text;
  std::istreambuf_iterator<char> it(in);
  for (const std::istreambuf_iterator<char> end; it != end; ++it) {
    if (text.size() == kMaxJsonBytes) {
      throw std::invalid_argument("the input is longer than " + std::to_string(kMaxJsonBytes) + " bytes");
    }
    text.push_back(*it);
  }
  return text;
}

int dump(const std::string& file, std::ostream& out, std::ostream& err) {
  const LoadResult loaded = loadPersistentData(file);
  // A file that is there but cannot be read is an error, not a new game: a script that
  // dumps a broken save must not take the new game's record for its contents.
  if (loaded.status == LoadStatus::Refused) {
    err << "cannot read the saved game: " << loaded.reason << '\n';
    return kFailed;
  }
  if (loaded.status == LoadStatus::Missing) err << "showing a new game: " << loaded.reason << '\n';
  nlohmann::ordered_json json = toJson(loaded.data);
  if (auto form = mapFormToJson(loaded.data); !form.empty()) {
    json[kMapForm] = std::move(form);
  }
  printJson(out, json);
  out << '\n';
  return kOk;
}

int write(const std::string& file, std::istream& in, std::ostream& err) {
  try {
    nlohmann::ordered_json json = parseStrict(readInput(in));
    nlohmann::ordered_json form = nlohmann::ordered_json::object();
    if (json.is_object() && json.contains(kMapForm)) {
      form = std::move(json[kMapForm]);
      json.erase(kMapForm);
    }
    PersistentData data = fromJson(json);
    applyMapForm(data, form);
    savePersistentData(file, data);
    return kOk;
  } catch (const nlohmann::ordered_json::exception& e) {
    err << "not valid JSON: " << e.what() << '\n';
  } catch (const std::invalid_argument& e) {
    err << "not a saved game: " << e.what() << '\n';
  } catch (const eng::FileError& e) {
    err << "cannot save: " << e.what() << '\n';
  }
  return kFailed;
}

}  // namespace

int runSaveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err) {
  if (args.size() == 2 && args[0] == "dump") {
    return dump(args[1], out, err);
  }
  if (args.size() == 2 && args[0] == "write") {
    return write(args[1], in, err);
  }
  err << kUsageText;
  return kUsage;
}
