// Writing the results: PNG files at their resource paths, one clips file per
// animation, and a manifest of what was written so that pictures dropped from
// the sources do not linger in the build.
#pragma once

#include <string>
#include <vector>

#include "art_set.h"
#include "palette.h"

namespace art {

std::vector<std::uint8_t> toRgba(const Image& image, const Palette& palette);
void writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

// {"clips": {"Walk": {"frames": [...], "fps": 8, "loop": true}, ...}}
std::string clipsJson(const std::vector<Clip>& clips);

// One line per sprite: "<resource path> <width>x<height>", in path order.
std::string spriteIndex(const ArtSet& art);

struct Written {
  std::vector<std::string> files;  // relative to the output folder
  std::size_t bytes = 0;
};
Written writeArt(const ArtSet& art, const Palette& palette, const std::string& outFolder);

// Deletes the files listed in the old manifest that this run did not write,
// then records this run's files.
void updateManifest(const std::string& manifest, const std::string& outFolder, const Written& written);

}  // namespace art
