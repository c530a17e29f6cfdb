/*
 * Saves the renderer choice in a small text file and gives it back only while the machine looks
 * the same. machineKey boils the surroundings down to one line, remember writes that line with the
 * answer, and recall compares it with the current key before it believes the answer. A mismatch or
 * a failed read gives no answer, and the caller has to find out afresh.
 */
#include "platform/render/renderer_memo.h"

#include <SDL.h>

#include <cstdlib>
#include <span>
#include <sstream>
#include <system_error>

#include "platform/file_io.h"
#include "platform/log.h"

namespace eng {

namespace {
namespace fs = std::filesystem;

// Compared whole in recall, so changing this text makes the memos already on disk count as
// unknown.
constexpr const char* kVersionLine = "sudsword renderer 1";
constexpr size_t kMaxMemoBytes = 16 * 1024;

// Variables that change which OpenGL driver a program gets, and the display it talks to.
constexpr const char* kSteering[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER",
                                     "LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER", "MESA_LOADER_DRIVER_OVERRIDE",
                                     "__GLX_VENDOR_LIBRARY_NAME", "__EGL_VENDOR_LIBRARY_FILENAMES",
                                     "LD_LIBRARY_PATH"};
constexpr const char* kLibraryFolders[] = {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu",
                                           "/usr/lib64", "/usr/lib"};
constexpr const char* kGlLibraries[] = {"libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libGLX_nvidia.so.0",
                                        "libEGL_mesa.so.0", "libgallium_dri.so", "dri/swrast_dri.so",
                                        "dri/iris_dri.so", "dri/radeonsi_dri.so"};

// A choice other than Gpu is written as software. recall compares against these same two words, so
// both places must change together.
const char* nameOf(RendererChoice c) { return c == RendererChoice::Gpu ? "gpu" : "software"; }
}  // namespace

RendererMemo::RendererMemo(fs::path file, std::string machineKey) : file_(std::move(file)), key_(std::move(machineKey)) {}

std::string RendererMemo::machineKey(const std::string& videoDriver) {
  std::ostringstream key;
  SDL_version v{};
  SDL_GetVersion(&v);
  key << "sdl " << int(v.major) << '.' << int(v.minor) << '.' << int(v.patch) << " video " << videoDriver;
  // A variable that is set but empty still adds "NAME=", which gives another key than one that is
  // not set.
  for (const char* name : kSteering)
    if (const char* value = std::getenv(name)) key << ' ' << name << '=' << value;
  for (const char* folder : kLibraryFolders)
    for (const char* lib : kGlLibraries) {
      std::error_code ec;
      fs::path p = fs::path(folder) / lib;
      // With an error code nothing is thrown: an absent library is left out, so installing or
      // removing one changes the key too. Links are followed, so size and time are those of the
      // real file.
      auto size = fs::file_size(p, ec);
      if (ec) continue;
      auto time = fs::last_write_time(p, ec);
      if (ec) continue;
      key << ' ' << p.string() << ':' << size << ':' << time.time_since_epoch().count();
    }
  std::string line = key.str();
  // The key must fill exactly one line of the file: a value such as "a\nb" would be read back only
  // up to "a" and never match.
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

std::optional<RendererChoice> RendererMemo::recall() const {
  if (file_.empty()) return std::nullopt;
  std::string text;
  try {
    auto bytes = readFileBounded(file_, kMaxMemoBytes);
    text.assign(bytes.begin(), bytes.end());
  } catch (const std::exception&) {
    return std::nullopt;
  }
  std::istringstream in(text);
  std::string version, key, answer;
  // The chain reads the lines in order and stops at the first that is absent or differs; the
  // fourth, the OpenGL name, is not read.
  if (!std::getline(in, version) || version != kVersionLine || !std::getline(in, key) || key != key_ ||
      !std::getline(in, answer))
    return std::nullopt;
  if (answer == "gpu") return RendererChoice::Gpu;
  if (answer == "software") return RendererChoice::Software;
  return std::nullopt;
}

void RendererMemo::remember(RendererChoice answer, const std::string& glRenderer) const {
  if (file_.empty()) return;
  std::string name = glRenderer;
  for (char& c : name)
    if (c == '\n' || c == '\r') c = ' ';
  std::string text = std::string(kVersionLine) + '\n' + key_ + '\n' + nameOf(answer) + '\n' + name + '\n';
  // Written like the save: a FIFO or folder of that name is refused unopened, so the start never
  // waits on it, and a kill mid-write leaves the old answer whole.
  try {
    replaceFileAtomically(file_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  } catch (const FileError& e) {
    logError("The renderer choice was not remembered, it will be asked again at the next start: " +
            std::string(e.what()));
  }
}

}  // namespace eng
