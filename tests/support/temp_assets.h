// A throwaway asset folder for tests that need their own scenes and templates.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace testing_support {

// Puts what `from` holds at `to` as hard links to its files, in folders of their own: the
// game refuses symbolic links that lead out of its asset folder, and files written into
// these folders later stay out of `from`.
inline void linkTree(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::copy(from, to,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::create_hard_links);
}

class TempAssets {
 public:
  TempAssets() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("sud-assets-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
  }
  ~TempAssets() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  // Writes `text` to <dir>/<relativePath>, creating folders. A file linked in by linkTree
  // is replaced, not written through.
  void write(const std::string& relativePath, const std::string& text) const {
    auto p = dir / relativePath;
    std::filesystem::create_directories(p.parent_path());
    std::filesystem::remove(p);
    std::ofstream(p, std::ios::binary) << text;
  }
  std::string root() const { return dir.string(); }

  std::filesystem::path dir;
};

}  // namespace testing_support
