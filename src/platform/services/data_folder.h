// The application's private data folder: where the saved game and the analytics log live.
// By default SDL's per-user preference folder (~/.local/share/Sudsword/Sudsword on Linux,
// the app's internal storage on Android); the --data-dir option names another, which is
// created if missing.
//
// Files in it are named by plain file names ("data.dat"): a name with a path separator,
// "." or "..", or a control character is refused, so no caller can reach outside.
//
// Install:  world.addSystem(std::make_unique<eng::DataFolder>(dataDir));  (empty: default)
// Found by: world().system<eng::DataFolder>()
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/world.h"

namespace eng {

// A file name that would leave the data folder, or an empty one.
struct BadFileName : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

class DataFolder : public Subsystem {
 public:
  static constexpr const char* kOrganisation = "Sudsword";
  static constexpr const char* kApplication = "Sudsword";

  // `overrideFolder` empty: the per-user preference folder. Throws std::runtime_error
  // when the folder cannot be found or made.
  explicit DataFolder(const std::string& overrideFolder = {});
  ~DataFolder() override;
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  // The full path of a file in the folder; throws BadFileName for a name that is not a
  // plain file name.
  std::filesystem::path path(std::string_view fileName) const;
  bool exists(std::string_view fileName) const;

  // Another running copy of the program holds this folder: it was started first on the same
  // files, and what this one writes would overwrite its newer progress. The hold is taken
  // when the folder is opened and kept while this object lives; the system lets go of it
  // when the process ends, however it ends, so a killed game never leaves the folder held.
  bool heldByAnother() const { return heldByAnother_; }

 private:
  void hold();

  std::filesystem::path folder_;
  int holdFd_ = -1;
  bool heldByAnother_ = false;
};

// Throws BadFileName unless `fileName` is a plain file name.
void checkPlainFileName(std::string_view fileName);

}  // namespace eng
