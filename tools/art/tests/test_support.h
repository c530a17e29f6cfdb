// Small helpers for the art tool's tests: a fixed palette and building a set
// from source text given inline.
#pragma once

#include <string>

#include "art_set.h"
#include "palette.h"
#include "source.h"

namespace art::testing {

inline const Palette& testPalette() {
  static const Palette palette = Palette::parse(
      "k outline #000000\n"
      "R red #ff0000\n"
      "G green #00ff00\n"
      "4 grey #808080\n"
      "w white #ffffff\n"
      "~ bubble_fill #a0ecff48\n"
      "( bubble_rim #3aa8d8\n"
      ") bubble_light #c0f6ff\n"
      "+ bubble_shine #fffffe\n"
      "^ red_bubble_fill #ff909058\n"
      "{ red_bubble_rim #d03a4a\n"
      "} red_bubble_light #ffc0c8\n"
      "= red_bubble_shine #fff0f0\n",
      "palette.txt");
  return palette;
}

inline ArtSet build(const std::string& text) {
  return buildArt(splitLines(text, "test.art"), testPalette());
}

// The message of the error that building `text` throws, or "" when it builds.
inline std::string buildError(const std::string& text) {
  try {
    build(text);
  } catch (const ArtError& error) {
    return error.what();
  }
  return {};
}

}  // namespace art::testing
