// `sudsword check-assets [--assets DIR]`: decodes every picture (.png), sound (.ogg) and
// font (.ttf) under the asset folder, as a window run would, and names each file that does
// not decode. Headless runs read only a picture's size, so a broken picture would pass them
// and stop the game only when a window shows it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace eng {

// Exit codes: 0 every file decodes, 1 some do not (each named on `err`), 2 a bad command line.
int runAssetCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace eng
