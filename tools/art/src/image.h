// A picture in palette indices (0 = transparent) with named points. Points
// travel with the pixels through every transform, so a head can be put on a
// body's "neck" however the body was flipped, scaled or turned.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace art {

struct Point {
  int x = 0;
  int y = 0;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::map<std::string, Point> points;

  Image() = default;
  Image(int w, int h);

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint8_t at(int x, int y) const { return inside(x, y) ? pixels[index(x, y)] : 0; }
  void set(int x, int y, std::uint8_t value) {
    if (inside(x, y)) pixels[index(x, y)] = value;
  }
  Point anchor() const;

 private:
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }
};

// The smallest rectangle holding every opaque pixel (empty for a blank image).
Rect contentBounds(const Image& image);

// A 256-entry colour substitution; identity unless told otherwise.
using ColourMap = std::vector<std::uint8_t>;
ColourMap identityMap();

// Draws `src` with its anchor at `at`; transparent source pixels leave `dst` alone.
void paste(Image& dst, const Image& src, Point at, const ColourMap& map);

}  // namespace art
