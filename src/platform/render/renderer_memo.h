// What the last start found out about this machine's OpenGL, kept in one small file of the
// data folder: making an OpenGL renderer only to read its name (to find a software
// rasteriser such as llvmpipe) costs tens of milliseconds of every start. The answer holds
// for as long as the things that decide it stay the same: SDL's version, its video driver,
// the display, the variables that steer OpenGL drivers, and the OpenGL libraries on disk
// (their sizes and times, so an updated driver asks again).
//
//   RendererMemo memo(file, RendererMemo::machineKey(SDL_GetCurrentVideoDriver()));
//   if (auto answer = memo.recall()) ...   // Gpu or Software, as found before
//   memo.remember(RendererChoice::Software, "llvmpipe (LLVM 15.0.6, 256 bits)");
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/world.h"

namespace eng {

class RendererMemo {
 public:
  // `file` empty: nothing is remembered (a world without a data folder).
  RendererMemo(std::filesystem::path file, std::string machineKey);

  // What this machine drew with before, or nothing when the file is missing, unreadable,
  // broken, or written for another machine key.
  std::optional<RendererChoice> recall() const;
  // Keeps the answer (Gpu or Software) with the OpenGL renderer's name, for the log. A file
  // that cannot be written is left: the next start asks OpenGL again.
  void remember(RendererChoice answer, const std::string& glRenderer) const;

  // What decides the answer on this machine, as one line: SDL's version, the video driver
  // (`videoDriver`), the display's name, the variables that choose OpenGL drivers and the
  // OpenGL libraries found in the system's library folders.
  static std::string machineKey(const std::string& videoDriver);

 private:
  std::filesystem::path file_;
  std::string key_;
};

}  // namespace eng
