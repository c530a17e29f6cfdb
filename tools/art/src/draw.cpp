/*
 * Draws shapes, gradients, hills and scattered pixels into an Image by palette index. The random
 * effects seed their own Random from an argument, so the same input gives the same picture each
 * time. Rectangles stop one short of x + w and y + h, while lines include both end points.
 */
#include "draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace art {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
// Share of a band's height given to dithering into the next band.
constexpr double kDitherShare = 0.5;
constexpr int kRidgeWaves = 3;
constexpr int kMaxCycles = 5;  // ridge waves repeat 1..5 times across the picture
constexpr double kPeakShare = 0.75;  // how much of a mountain ridge is the sharp peaks

}  // namespace

// Steps the state by a fixed amount and returns a scrambled copy of it; the unsigned arithmetic
// wraps.
std::uint64_t Random::next() {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A bound of 0 or less gives 0 and leaves the state alone, so it uses up no number.
int Random::below(int bound) {
  return bound <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(bound));
}

double Random::unit() {
  // Keeps the top 53 bits, as many as a double holds exactly, so the result stays below 1.
  return static_cast<double>(next() >> 11) / static_cast<double>(1ull << 53);
}

void fillRect(Image& image, Rect area, std::uint8_t colour) {
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) image.set(x, y, colour);
}

void strokeRect(Image& image, Rect area, std::uint8_t colour) {
  for (int x = area.x; x < area.x + area.w; ++x) {
    image.set(x, area.y, colour);
    image.set(x, area.y + area.h - 1, colour);
  }
  for (int y = area.y; y < area.y + area.h; ++y) {
    image.set(area.x, y, colour);
    image.set(area.x + area.w - 1, y, colour);
  }
}

void drawLine(Image& image, Point from, Point to, std::uint8_t colour) {
  int dx = std::abs(to.x - from.x), sx = from.x < to.x ? 1 : -1;
  int dy = -std::abs(to.y - from.y), sy = from.y < to.y ? 1 : -1;
  // Tracks how far the pixels stray from the true line. One pass may step in both x and y, which
  // makes a diagonal; equal end points give one pixel.
  int error = dx + dy;
  Point p = from;
  while (true) {
    image.set(p.x, p.y, colour);
    if (p.x == to.x && p.y == to.y) break;
    int twice = 2 * error;
    if (twice >= dy) { error += dy; p.x += sx; }
    if (twice <= dx) { error += dx; p.y += sy; }
  }
}

void fillEllipse(Image& image, Point centre, int rx, int ry, std::uint8_t colour) {
  // The half pixel reaches to the outer edge of the last pixel. With rx = ry = 2, offset (2,1)
  // gives 5 / 6.25 = 0.8 and is drawn, while (2,2) gives 1.28 and is not.
  double ex = rx + 0.5, ey = ry + 0.5;
  for (int y = -ry; y <= ry; ++y)
    for (int x = -rx; x <= rx; ++x)
      if ((x * x) / (ex * ex) + (y * y) / (ey * ey) <= 1.0) image.set(centre.x + x, centre.y + y, colour);
}

void fillDisc(Image& image, Point centre, int radius, std::uint8_t colour) {
  fillEllipse(image, centre, radius, radius, colour);
}

void strokeCircle(Image& image, Point centre, int radius, std::uint8_t colour) {
  // The ring is one pixel wide and leaves out its inner bound, so circles of radius 4 and 5 around
  // one centre share no pixel and leave no gap.
  double outer = radius + 0.5, inner = radius - 0.5;
  for (int y = -radius - 1; y <= radius + 1; ++y)
    for (int x = -radius - 1; x <= radius + 1; ++x) {
      double d = std::sqrt(static_cast<double>(x * x + y * y));
      if (d <= outer && d > inner) image.set(centre.x + x, centre.y + y, colour);
    }
}

void fillGradient(Image& image, Rect area, const std::vector<std::uint8_t>& colours) {
  if (colours.empty() || area.h <= 0) return;
  int bands = static_cast<int>(colours.size());
  for (int y = area.y; y < area.y + area.h; ++y) {
    // With two colours over 8 rows, row 3 has position 0.75: band 0 and mix 0.5, so the second
    // colour shows where the threshold is below a half. Row 2 has mix 0 and stays plain.
    double position = bands == 1 ? 0 : static_cast<double>(y - area.y) / area.h * bands;
    int band = std::min(bands - 1, static_cast<int>(position));
    double within = position - band;
    // Dither only in the last share of the band, into the next colour.
    double mix = std::clamp((within - (1 - kDitherShare)) / kDitherShare, 0.0, 1.0);
    for (int x = area.x; x < area.x + area.w; ++x) {
      // Uses picture coordinates, not the area's, so the patterns of neighbouring areas line up.
      double threshold = (kBayer[y & 3][x & 3] + 0.5) / 16.0;
      int pick = (band + 1 < bands && mix > threshold) ? band + 1 : band;
      image.set(x, y, colours[pick]);
    }
  }
}

void fillHills(Image& image, const HillStyle& style) {
  Random random(style.seed);
  double phase[kRidgeWaves], weight[kRidgeWaves];
  int cycles[kRidgeWaves];
  double total = 0;
  for (int i = 0; i < kRidgeWaves; ++i) {
    // Whole cycles let the smooth ridge run on from the right edge into the left one without a
    // step.
    cycles[i] = 1 + random.below(kMaxCycles) + i;
    phase[i] = random.unit() * 2 * kPi;
    weight[i] = 1.0 / (i + 1);
    total += weight[i];
  }
  for (int x = 0; x < image.width; ++x) {
    double t = static_cast<double>(x) / image.width * 2 * kPi;
    double wave = 0;
    for (int i = 0; i < kRidgeWaves; ++i) wave += weight[i] * std::sin(t * cycles[i] + phase[i]);
    // Brings the wave back to -1..1, which keeps the ridge within `amplitude` of `base`.
    wave /= total;
    if (style.jagged > 0) {
      // Mountains: a triangle wave with `jagged` peaks, roughened by the smooth ridge.
      double along = static_cast<double>(x) / image.width * style.jagged + phase[0] / (2 * kPi);
      double peak = 1.0 - 4.0 * std::fabs(along - std::floor(along) - 0.5);
      wave = kPeakShare * peak + (1 - kPeakShare) * wave;
    }
    int ridge = style.base - static_cast<int>(std::lround(wave * style.amplitude));
    for (int y = std::max(0, ridge); y < image.height; ++y) {
      std::uint8_t colour = style.fill;
      if (y == ridge && style.edge) colour = style.edge;
      else if (y - ridge <= style.crestRows && style.crest) colour = style.crest;
      image.set(x, y, colour);
    }
  }
}

void sprinkle(Image& image, Rect area, std::uint8_t colour, int percent, std::uint8_t on, std::uint64_t seed) {
  Random random(seed);
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) {
      bool eligible = on == 0 ? image.at(x, y) != 0 : image.at(x, y) == on;
      // The number is drawn before `eligible` is tested, so each pixel uses up one and a seed's
      // pattern does not depend on what the picture holds.
      if (random.below(100) < percent && eligible) image.set(x, y, colour);
    }
}

void spray(Image& image, Point centre, int radius, int count, int length, int phaseDegrees, std::uint8_t colour) {
  for (int i = 0; i < count; ++i) {
    double angle = (phaseDegrees + 360.0 * i / count) * kPi / 180.0;
    double cx = std::cos(angle), cy = std::sin(angle);
    Point from{centre.x + static_cast<int>(std::lround(cx * radius)),
               centre.y + static_cast<int>(std::lround(cy * radius))};
    // Both ends are drawn, hence the - 1: radius 5 and length 3 cover distances 5 to 7 along an
    // axis.
    Point to{centre.x + static_cast<int>(std::lround(cx * (radius + length - 1))),
             centre.y + static_cast<int>(std::lround(cy * (radius + length - 1)))};
    drawLine(image, from, to, colour);
  }
}

}  // namespace art
