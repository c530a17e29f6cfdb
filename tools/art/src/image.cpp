/*
 * Holds the pixel basics that drawing and effects share: blank images start transparent,
 * contentBounds finds the opaque part, and paste combines pictures through their anchors.
 */
#include "image.h"

#include <algorithm>

namespace art {

Image::Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}

Point Image::anchor() const {
  auto found = points.find("anchor");
  return found == points.end() ? Point{} : found->second;
}

Rect contentBounds(const Image& image) {
  int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.at(x, y) != 0) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  // No opaque pixel was found, so the result is the empty Rect that callers test with empty().
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

ColourMap identityMap() {
  ColourMap map(256);
  for (int i = 0; i < 256; ++i) map[i] = static_cast<std::uint8_t>(i);
  return map;
}

void paste(Image& dst, const Image& src, Point at, const ColourMap& map) {
  Point anchor = src.anchor();
  int ox = at.x - anchor.x;
  int oy = at.y - anchor.y;
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) {
      // Transparency is tested after mapping, so a colour mapped to 0 is skipped as well.
      std::uint8_t value = map[src.at(x, y)];
      if (value != 0) dst.set(ox + x, oy + y, value);
    }
}

}  // namespace art
