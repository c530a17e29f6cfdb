// The contact sheet: every sprite of the set on one picture, grouped by
// folder, each on a checkerboard (to show what is transparent) and labelled
// with its file name under a heading that names the folder.
#pragma once

#include <string>

#include "art_set.h"
#include "palette.h"

namespace art {

void writeContactSheet(const ArtSet& art, const Palette& palette, const std::string& path);

}  // namespace art
