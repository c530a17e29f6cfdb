/*
 * Builds whole-picture transforms on one helper, remap, which walks the output canvas and pulls
 * each pixel from the source through a backward map, while named points travel the other way
 * through a forward map. The two maps passed together must be inverses of each other, or points
 * drift off the pixels they mark.
 */
#include "transform.h"

#include <functional>

namespace art {
namespace {

using PixelMap = std::function<Point(Point)>;

// Builds a w x h picture whose pixel p is the source pixel back(p); points are
// sent through forward().
Image remap(const Image& src, int w, int h, const PixelMap& back, const PixelMap& forward) {
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Shift, pad and recanvas ask for coordinates outside the source, so this relies on at()
      // accepting them.
      Point from = back({x, y});
      out.set(x, y, src.at(from.x, from.y));
    }
  // Points are not clipped to the new canvas: after a crop or shift one may hold negative or too
  // large coordinates.
  for (const auto& [name, point] : src.points) out.points[name] = forward(point);
  return out;
}

}  // namespace

Image flipX(const Image& image) {
  int w = image.width;
  auto mirror = [w](Point p) { return Point{w - 1 - p.x, p.y}; };
  return remap(image, image.width, image.height, mirror, mirror);
}

Image flipY(const Image& image) {
  int h = image.height;
  auto mirror = [h](Point p) { return Point{p.x, h - 1 - p.y}; };
  return remap(image, image.width, image.height, mirror, mirror);
}

Image turn(const Image& image, Turn how) {
  int w = image.width, h = image.height;
  switch (how) {
    case Turn::None:
      return image;
    case Turn::Left:
      // A quarter turn swaps the sides. For a 3x2 source the top right pixel (2,0) goes forward to
      // (0,0), and back(0,0) gives (2,0) again.
      return remap(image, h, w, [w](Point p) { return Point{w - 1 - p.y, p.x}; },
                   [w](Point p) { return Point{p.y, w - 1 - p.x}; });
    case Turn::Right:
      return remap(image, h, w, [h](Point p) { return Point{p.y, h - 1 - p.x}; },
                   [h](Point p) { return Point{h - 1 - p.y, p.x}; });
    case Turn::Half:
      return remap(image, w, h, [w, h](Point p) { return Point{w - 1 - p.x, h - 1 - p.y}; },
                   [w, h](Point p) { return Point{w - 1 - p.x, h - 1 - p.y}; });
  }
  // Reached only when `how` holds none of the enumerators.
  return image;
}

// Integer division repeats each source pixel as a factor x factor block, and a point lands on its
// block's top left pixel: with factor 3, x = 2 fills columns 6 to 8 and a point there moves to 6.
Image scaleUp(const Image& image, int factor) {
  return remap(image, image.width * factor, image.height * factor,
               [factor](Point p) { return Point{p.x / factor, p.y / factor}; },
               [factor](Point p) { return Point{p.x * factor, p.y * factor}; });
}

Image shift(const Image& image, int dx, int dy) {
  return remap(image, image.width, image.height,
               [dx, dy](Point p) { return Point{p.x - dx, p.y - dy}; },
               [dx, dy](Point p) { return Point{p.x + dx, p.y + dy}; });
}

Image crop(const Image& image, Rect area) {
  return remap(image, area.w, area.h,
               [area](Point p) { return Point{p.x + area.x, p.y + area.y}; },
               [area](Point p) { return Point{p.x - area.x, p.y - area.y}; });
}

// From 16x16 to 20x24, dx is 2 and dy is 8, so bottom row 15 becomes row 23. An odd width
// difference rounds toward zero: 3 extra columns put 1 on the left and 2 on the right.
Image recanvas(const Image& image, int width, int height) {
  int dx = (width - image.width) / 2;
  int dy = height - image.height;
  return remap(image, width, height, [dx, dy](Point p) { return Point{p.x - dx, p.y - dy}; },
               [dx, dy](Point p) { return Point{p.x + dx, p.y + dy}; });
}

Image pad(const Image& image, int left, int top, int right, int bottom) {
  return remap(image, image.width + left + right, image.height + top + bottom,
               [left, top](Point p) { return Point{p.x - left, p.y - top}; },
               [left, top](Point p) { return Point{p.x + left, p.y + top}; });
}

}  // namespace art
