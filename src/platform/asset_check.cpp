/*
 * Collects the files under the asset folder whose extension is in kKinds, decodes each with the
 * function the table gives for it, names the faults on err and sums up on out. An empty Fault
 * means success, so one broken file is counted and the walk goes on to the next. SDL_ttf has to be
 * running before a font is opened, which the FontLibrary object ensures for as long as
 * runAssetCheck lasts.
 */
#include "platform/asset_check.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/audio/vorbis.h"
#include "platform/file_io.h"
#include "platform/resources.h"

namespace eng {

namespace {
namespace fs = std::filesystem;

constexpr size_t kMaxAssetBytes = 256u << 20;

// Why a file does not decode, or nothing when it does.
using Fault = std::optional<std::string>;

Fault decodePicture(const fs::path& file) {
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) return std::string("the picture does not decode: ") + IMG_GetError();
  // Read before the surface is freed, because s must not be touched afterwards.
  bool empty = s->w <= 0 || s->h <= 0;
  SDL_FreeSurface(s);
  return empty ? Fault("the picture has no pixels") : std::nullopt;
}

Fault decodeSound(const fs::path& file) {
  try {
    std::vector<std::uint8_t> bytes = readFileBounded(file, kMaxAssetBytes);
    VorbisStream stream(bytes);
    VorbisInfo info = stream.info();
    if (info.channels <= 0 || info.sampleRate <= 0) return "the sound has no channels or no sample rate";
    // read is asked for up to 4096 frames at a time, and a frame holds one float per channel, so
    // stereo needs 8192 floats.
    std::vector<float> buffer(4096 * size_t(info.channels));
    int64_t decoded = 0;
    while (int n = stream.read(buffer.data(), 4096)) decoded += n;
    // A file can open with good details and still break off later, so the frames that really came
    // out are held against the stated length.
    if (decoded < info.frames) return "the sound ends after " + std::to_string(decoded) + " of its " +
                                      std::to_string(info.frames) + " frames";
    return std::nullopt;
  } catch (const std::exception& e) {
    return std::string("the sound does not decode: ") + e.what();
  }
}

Fault decodeFont(const fs::path& file) {
  TTF_Font* font = TTF_OpenFont(file.c_str(), 24);
  if (!font) return std::string("the font does not open: ") + TTF_GetError();
  // Opening a font draws no glyph, so a sample line is rendered as well. The surface has its own
  // pixels and outlives the font closed below.
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Level 1 complete 0123456789", {255, 255, 255, 255});
  TTF_CloseFont(font);
  if (!text) return std::string("the font does not draw: ") + TTF_GetError();
  SDL_FreeSurface(text);
  return std::nullopt;
}

using Decoder = Fault (*)(const fs::path&);
// Both the search and the choice of decoder go through this table, so a new kind needs just one
// entry. Keys match exactly, dot and lower case included.
const std::map<std::string, std::pair<const char*, Decoder>> kKinds = {
    {".png", {"pictures", decodePicture}}, {".ogg", {"sounds", decodeSound}}, {".ttf", {"fonts", decodeFont}}};

// Closes the font library on each way out of runAssetCheck, but only if it started.
struct FontLibrary {
  bool open = TTF_Init() == 0;
  ~FontLibrary() {
    if (open) TTF_Quit();
  }
};
}  // namespace

int runAssetCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string root;
  for (size_t i = 0; i < args.size(); ++i) {
    // An --assets with no word after it falls through to the error below.
    if (args[i] == "--assets" && i + 1 < args.size()) {
      root = args[++i];
    } else {
      err << "check-assets: '" << args[i] << "' is not --assets DIR\n";
      return 2;
    }
  }
  std::error_code ec;
  if (root.empty() || !fs::is_directory(root, ec)) {
    err << "check-assets: the asset folder is missing (--assets DIR)\n";
    return 2;
  }
  FontLibrary fonts;
  if (!fonts.open) {
    err << "check-assets: cannot start the font renderer: " << TTF_GetError() << "\n";
    return 1;
  }
  Resources resources(root);
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (kKinds.count(it->path().extension().string())) files.push_back(it->path());
  // Directory iteration has no fixed order; sorting makes two reports of the same folder
  // comparable.
  std::sort(files.begin(), files.end());
  std::map<std::string, int> counts;
  int broken = 0;
  for (const fs::path& file : files) {
    std::string inRoot = file.lexically_relative(root).generic_string();
    const auto& [kind, decode] = kKinds.at(file.extension().string());
    // Counted before decoding, so the totals include the broken files, and a kind without files is
    // not listed.
    ++counts[kind];
    Fault fault;
    try {
      // Called only for its check, with the path dropped; the extension is empty because inRoot
      // already ends in its own. A DataError becomes this file's fault.
      resources.filePath(inRoot, "");  // inside the folder, links resolved
      fault = fs::is_regular_file(file, ec) ? decode(file) : Fault("not a regular file");
    } catch (const DataError& e) {
      fault = e.reason;
    }
    if (fault) {
      err << file.string() << ": " << *fault << "\n";
      ++broken;
    }
  }
  out << "check-assets: " << root << ":";
  for (auto& [kind, n] : counts) out << " " << n << " " << kind;
  out << (broken ? ", " + std::to_string(broken) + " broken\n" : ", every one decodes\n");
  return broken ? 1 : 0;
}

}  // namespace eng
