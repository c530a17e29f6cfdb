// sudsword-art: builds the game's pictures and animation clips from the text
// sources in assets/art.
//
//   sudsword-art --src assets/art --out build/assets --sheet build/art/contact_sheet.png
//                [--manifest FILE] [--stamp FILE]
//
// Next to the sheet it leaves index.txt (every sprite with its size) and the
// manifest of written files.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "art_set.h"
#include "output.h"
#include "sheet.h"

namespace {

constexpr const char* kUsage =
    "usage: sudsword-art --src DIR --out DIR [--sheet PNG] [--manifest FILE] [--stamp FILE]\n";

// Reads the arguments as name and value pairs. A repeated name keeps its last value, and unknown
// names are stored without complaint.
std::map<std::string, std::string> readOptions(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
  // argv[0] counts too, so complete pairs make argc odd: "--src a --out b" gives 5. An even count
  // means a name without its value.
  if (argc % 2 == 0 || !options.count("--src") || !options.count("--out")) throw std::runtime_error(kUsage);
  return options;
}

void touch(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << "art built\n";
}

}  // namespace

int main(int argc, char** argv) {
  try {
    auto start = std::chrono::steady_clock::now();
    auto options = readOptions(argc, argv);
    art::SourceFolder sources = art::readSourceFolder(options["--src"]);
    art::ArtSet built = art::buildArt(sources.lines, sources.palette);
    art::Written written = art::writeArt(built, sources.palette, options["--out"]);
    // An explicit manifest wins; otherwise it goes beside the sheet, so
    // build/art/contact_sheet.png gives build/art/manifest.txt. With neither option the name stays
    // empty.
    std::string manifest = options.count("--manifest") ? options["--manifest"]
                           : options.count("--sheet")  ? (std::filesystem::path(options["--sheet"]).parent_path() /
                                                         "manifest.txt").string()
                                                       : std::string();
    // Without a manifest name, files left by an earlier run are not removed. This comes after
    // writeArt because it needs the list of files just written.
    if (!manifest.empty()) art::updateManifest(manifest, options["--out"], written);
    if (options.count("--sheet")) {
      art::writeContactSheet(built, sources.palette, options["--sheet"]);
      std::filesystem::path index = std::filesystem::path(options["--sheet"]).parent_path() / "index.txt";
      std::ofstream(index) << art::spriteIndex(built);
    }
    // The stamp is touched after the other outputs, so an exception on the way leaves it unchanged
    // and a build that depends on it does not take the run for finished.
    if (options.count("--stamp")) touch(options["--stamp"]);
    auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "art: " << built.sprites.size() << " sprites, " << built.animations.size() << " animations, "
              << written.bytes / 1024 << " KiB of PNG in " << elapsed << " s\n";
    return 0;
  } catch (const std::exception& error) {
    // Exceptions from any step end here, including the usage text thrown by readOptions, and
    // become a message on the error stream and exit code 1.
    std::cerr << error.what() << "\n";
    return 1;
  }
}
