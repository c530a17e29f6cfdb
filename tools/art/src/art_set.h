// From source text to finished pictures and clips, checked as a whole: every
// picture named "Sprites/..." is built, and every clip frame must be one of
// them, with all frames of a clip on one canvas size.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "image.h"
#include "palette.h"
#include "program.h"
#include "source.h"

namespace art {

struct ArtSet {
  std::map<std::string, Image> sprites;                 // by resource path
  std::map<std::string, std::vector<Clip>> animations;  // by animation path, clips in source order
};

ArtSet buildArt(const std::vector<Line>& lines, const Palette& palette);

// Reads `folder`/palette.txt and every *.art file below the folder, in path order.
struct SourceFolder {
  Palette palette;
  std::vector<Line> lines;
};
SourceFolder readSourceFolder(const std::string& folder);

}  // namespace art
