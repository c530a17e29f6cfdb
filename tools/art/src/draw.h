// Drawing primitives for pictures made by rule rather than by grid: skies,
// hills, sprinkled texture, radial sprays. All colours are palette indices,
// so everything drawn stays inside the master palette.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

namespace art {

// A small deterministic generator: the same seed gives the same picture on
// every machine (the standard distributions do not promise that).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t next();
  int below(int bound);        // 0 .. bound-1
  double unit();               // [0, 1)

 private:
  std::uint64_t state;
};

void fillRect(Image& image, Rect area, std::uint8_t colour);
void strokeRect(Image& image, Rect area, std::uint8_t colour);
void drawLine(Image& image, Point from, Point to, std::uint8_t colour);
void fillDisc(Image& image, Point centre, int radius, std::uint8_t colour);
void strokeCircle(Image& image, Point centre, int radius, std::uint8_t colour);
void fillEllipse(Image& image, Point centre, int rx, int ry, std::uint8_t colour);
// Vertical bands of `colours` from top to bottom, ordered-dithered where they meet.
void fillGradient(Image& image, Rect area, const std::vector<std::uint8_t>& colours);

struct HillStyle {
  int base = 0;        // mean height of the ridge line (row)
  int amplitude = 0;   // how far the ridge rises and falls, in rows
  std::uint64_t seed = 0;
  std::uint8_t fill = 0;
  std::uint8_t edge = 0;   // ridge line; 0 for none
  std::uint8_t crest = 0;  // rows just under the ridge; 0 for none
  int crestRows = 2;
  int jagged = 0;      // adds sharp peaks (mountains) when above 0
};
// Fills everything under a ridge that repeats exactly across the picture's
// width, so the picture tiles side by side.
void fillHills(Image& image, const HillStyle& style);

// Sets about `percent` of the pixels in `area` that currently hold `on`
// (any opaque colour when `on` is 0) to `colour`.
void sprinkle(Image& image, Rect area, std::uint8_t colour, int percent, std::uint8_t on, std::uint64_t seed);

// `count` dashes of `length` pixels pointing away from `centre`, starting at `radius`.
void spray(Image& image, Point centre, int radius, int count, int length, int phaseDegrees, std::uint8_t colour);

}  // namespace art
