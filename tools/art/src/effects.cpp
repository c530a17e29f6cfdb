/*
 * Each effect reads a finished picture and returns a new one, leaving its input untouched. The
 * colour effects rewrite pixels in place on a copy, while the shape effects find the opaque
 * content with contentBounds and redraw it on an empty canvas. They rely on Image::at reading 0
 * outside the picture and Image::set ignoring such writes, so neighbour tests and shifted content
 * need no edge checks. For bubbles, bubbleLook supplies the colours and bubbled does the drawing,
 * asking bubbleDiameterFor when no size is given.
 */
#include "effects.h"

#include <algorithm>
#include <cmath>

#include "transform.h"

namespace art {
namespace {

// Room left between a trapped figure and the bubble's rim, in pixels.
constexpr int kBubbleMargin = 4;
// The shine sits in the upper left, where light falls on a bubble.
constexpr double kShineDirectionX = -0.70710678;
// Both parts are 1/√2, so the direction has length 1 and its dot product with an offset, divided
// by the distance, is a cosine.
constexpr double kShineDirectionY = -0.70710678;
// A cosine of 0.82 is about 35 degrees to either side of the shine direction.
constexpr double kShineSpread = 0.82;   // cosine of the shine arc's half-angle
// Used negated: facing below -0.2 means more than about 101 degrees away from the shine.
constexpr double kLightSpread = 0.2;    // the inner light rim covers the lower right
constexpr double kGlintDistance = 0.42; // of the radius, from the centre

Image emptyLike(const Image& image) {
  Image out(image.width, image.height);
  out.points = image.points;
  return out;
}

}  // namespace

// Index 0 goes through greyOf like any other, so the background stays clear only if greyOf maps 0
// to 0.
Image greyed(const Image& image, const Palette& palette) {
  Image out = image;
  for (auto& px : out.pixels) px = palette.greyOf(px);
  return out;
}

// Transparent pixels are left alone, so the shape survives; a colour of 0 would blank the whole
// picture.
Image silhouette(const Image& image, std::uint8_t colour) {
  Image out = image;
  for (auto& px : out.pixels)
    if (px != 0) px = colour;
  return out;
}

// The map is indexed without a bounds check, so it needs an entry for every index in the picture,
// 0 included.
Image recoloured(const Image& image, const ColourMap& map) {
  Image out = image;
  for (auto& px : out.pixels) px = map[px];
  return out;
}

Image squashed(const Image& image, int percent) {
  Rect box = contentBounds(image);
  if (box.empty()) return image;
  // Rounds to the nearest row and keeps at least one: 15 rows at 50 percent give (750 + 50) / 100
  // = 8.
  int height = std::max(1, (box.h * percent + 50) / 100);
  Image out = emptyLike(image);
  int bottom = box.y + box.h;
  for (int y = 0; y < height; ++y) {
    // Picks source rows evenly without blending. Squeezing 15 rows to 8 takes rows 0, 1, 3, 5, 7,
    // 9, 11 and 13; the result stays below box.h because y is below height.
    int from = box.y + y * box.h / height;
    for (int x = box.x; x < box.x + box.w; ++x) out.set(x, bottom - height + y, image.at(x, from));
  }
  return out;
}

Image lyingDown(const Image& image) {
  Rect box = contentBounds(image);
  if (box.empty()) return image;
  // Cropping first makes the turn act on the content alone, so empty canvas around it does not
  // affect the placement.
  Image body = turn(crop(image, box), Turn::Left);
  Image out = emptyLike(image);
  // Content 6 wide and 14 high at (5,2) becomes a body 14x6 at left 5 + 3 - 7 = 1 and top 2 + 14 -
  // 6 = 10, so both end on row 15.
  int left = box.x + box.w / 2 - body.width / 2;
  int top = box.y + box.h - body.height;
  for (int y = 0; y < body.height; ++y)
    for (int x = 0; x < body.width; ++x)
      if (body.at(x, y) != 0) out.set(left + x, top + y, body.at(x, y));
  return out;
}

Image risen(const Image& image, int percent) {
  Rect box = contentBounds(image);
  if (box.empty()) return image;
  // Rounds up, so any positive percent shows at least one row, while 0 shows none. The clamp keeps
  // percents above 100 from reading past the content.
  int shown = std::clamp((box.h * percent + 99) / 100, 0, box.h);
  Image out = emptyLike(image);
  // With 15 rows at 50 percent, 8 are shown and sink is 7, so the top row moves down 7 and the
  // last shown row lands on the old bottom row.
  int sink = box.h - shown;
  for (int y = box.y; y < box.y + shown; ++y)
    for (int x = box.x; x < box.x + box.w; ++x) out.set(x, y + sink, image.at(x, y));
  return out;
}

Image outlined(const Image& image, std::uint8_t colour) {
  Image out = image;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y) != 0) continue;
      // Neighbours are read from the input, not from out; otherwise fresh line pixels would count
      // as content and the line would spread.
      bool touches = image.at(x - 1, y) || image.at(x + 1, y) || image.at(x, y - 1) || image.at(x, y + 1);
      if (touches) out.set(x, y, colour);
    }
  return out;
}

Image smoothDoubled(const Image& image) {
  Image out(image.width * 2, image.height * 2);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      std::uint8_t p = image.at(x, y);
      std::uint8_t up = image.at(x, y - 1), right = image.at(x + 1, y);
      std::uint8_t left = image.at(x - 1, y), down = image.at(x, y + 1);
      // Each source pixel becomes four, and a corner takes its neighbours' colour only when the
      // two beside it agree and each differs from the neighbour opposite the other. Straight edges
      // and flat areas therefore keep p.
      out.set(2 * x, 2 * y, (left == up && left != down && up != right) ? up : p);
      out.set(2 * x + 1, 2 * y, (up == right && up != left && right != down) ? right : p);
      out.set(2 * x, 2 * y + 1, (down == left && down != right && left != up) ? left : p);
      out.set(2 * x + 1, 2 * y + 1, (right == down && right != up && down != left) ? down : p);
    }
  // A point moves to the top left pixel of its doubled block: (3,5) becomes (6,10).
  for (const auto& [name, point] : image.points) out.points[name] = {point.x * 2, point.y * 2};
  return out;
}

Image thinnedOutline(const Image& image, std::uint8_t colour) {
  Image out = image;
  const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y) != colour) continue;
      bool touchesClear = false, touchesOther = false;
      for (int i = 0; i < 4; ++i) {
        std::uint8_t n = image.at(x + dx[i], y + dy[i]);
        touchesClear = touchesClear || n == 0;
        touchesOther = touchesOther || (n != 0 && n != colour);
      }
      // The inner layer touches another colour and stays, as does an outline one pixel thick
      // beside the body. Testing the input rather than out limits the loss to one layer.
      if (touchesClear && !touchesOther) out.set(x, y, 0);
    }
  return out;
}

BubbleLook bubbleLook(const Palette& palette, bool red, const Origin& at) {
  std::string prefix = red ? "red_bubble_" : "bubble_";
  // The values are matched by position, so their order must follow the fields of BubbleLook: fill,
  // rim, light, shine.
  return {palette.named(prefix + "fill", at), palette.named(prefix + "rim", at),
          palette.named(prefix + "light", at), palette.named(prefix + "shine", at)};
}

int bubbleDiameterFor(const Image& image) {
  Rect box = contentBounds(image);
  int size = std::max(box.w, box.h) + 2 * kBubbleMargin;
  // Makes the diameter even: content 13 across needs 13 + 8 = 21 and gets 22.
  return size + (size % 2);
}

Image bubbled(const Image& image, const BubbleLook& look, int diameter) {
  if (diameter <= 0) diameter = bubbleDiameterFor(image);
  Image out(diameter, diameter);
  double radius = diameter / 2.0;
  // Measured between pixel centres, so the circle is symmetrical: diameter 22 gives radius 11 and
  // centre 10.5.
  double centre = (diameter - 1) / 2.0;
  // Rim, light and shine are collected apart from the fill, so the figure can be laid between the
  // two.
  Image front(diameter, diameter);
  for (int y = 0; y < diameter; ++y)
    for (int x = 0; x < diameter; ++x) {
      double dx = x - centre, dy = y - centre;
      double distance = std::sqrt(dx * dx + dy * dy);
      if (distance > radius - 0.3) continue;
      // An odd diameter has a pixel exactly at the centre, where dividing by the distance would be
      // 0 / 0.
      double facing = distance > 0 ? (dx * kShineDirectionX + dy * kShineDirectionY) / distance : 0;
      // The bands are one pixel wide each, going inwards. For radius 11 the rim covers distances
      // above 9.7, the light 8.7 to 9.7 and the shine 7.7 to 8.7; whatever matches none becomes
      // fill.
      if (distance > radius - 1.3) front.set(x, y, look.rim);
      else if (distance > radius - 2.3 && facing < -kLightSpread) front.set(x, y, look.light);
      else if (distance > radius - 3.3 && distance <= radius - 2.3 && facing > kShineSpread)
        front.set(x, y, look.shine);
      else out.set(x, y, look.fill);
    }
  // For diameter 22 this is 10.5 - 4.62 = 5.88, rounded to 6, on the diagonal towards the upper
  // left.
  int glint = static_cast<int>(std::lround(centre - radius * kGlintDistance));
  front.set(glint, glint, look.shine);

  Rect box = contentBounds(image);
  if (!box.empty()) {
    int left = (diameter - box.w) / 2, top = (diameter - box.h) / 2;
    for (int y = 0; y < box.h; ++y)
      for (int x = 0; x < box.w; ++x)
        if (std::uint8_t px = image.at(box.x + x, box.y + y)) out.set(left + x, top + y, px);
    // Points take the same shift as the content. A blank picture has no content to follow, so its
    // bubble carries no points.
    for (const auto& [name, point] : image.points)
      out.points[name] = {point.x - box.x + left, point.y - box.y + top};
  }
  // Drawn last, so the rim and the shine cover the figure where they overlap.
  for (int y = 0; y < diameter; ++y)
    for (int x = 0; x < diameter; ++x)
      if (std::uint8_t px = front.at(x, y)) out.set(x, y, px);
  return out;
}

}  // namespace art
