// Rules whose result the game relies on beyond looks: parallax layers must
// repeat side by side, and the same seed must give the same picture.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include <algorithm>
#include <cstdlib>

#include "draw.h"
#include "program.h"

namespace art {
namespace {

int ridgeAt(const Image& image, int x) {
  for (int y = 0; y < image.height; ++y)
    if (image.at(x, y) != 0) return y;
  return image.height;
}

class Hills : public ::testing::TestWithParam<int> {};

TEST_P(Hills, RidgeJoinsItsOwnStartSoTheLayerTiles) {
  Image layer(640, 200);
  HillStyle style;
  style.base = 120;
  style.amplitude = 30;
  style.seed = 7;
  style.fill = 1;
  style.jagged = GetParam();
  fillHills(layer, style);
  // The column after the last is the first again: neighbours differ no more
  // than neighbours anywhere else on the ridge.
  int steepest = 0;
  for (int x = 1; x < layer.width; ++x) steepest = std::max(steepest, std::abs(ridgeAt(layer, x) - ridgeAt(layer, x - 1)));
  EXPECT_LE(std::abs(ridgeAt(layer, 0) - ridgeAt(layer, layer.width - 1)), steepest);
}

INSTANTIATE_TEST_SUITE_P(SmoothAndMountains, Hills, ::testing::Values(0, 5),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return p.param == 0 ? std::string("Smooth") : "Jagged" + std::to_string(p.param);
                         });

TEST(Random, SameSeedSameSequenceOtherSeedOther) {
  Random a(42), b(42), c(43);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.next(), b.next());
  EXPECT_NE(Random(42).next(), c.next());
}

TEST(Numbers, SumsLetMacrosOffsetValues) {
  Origin here{"t", 1, {}};
  EXPECT_EQ(parseInt("41+-1", here), 40);
  EXPECT_EQ(parseInt("10-2+3", here), 11);
  EXPECT_EQ(parseInt("-5", here), -5);
  EXPECT_THROW(parseInt("4x", here), ArtError);
  EXPECT_THROW(parseInt("3+", here), ArtError);
}

}  // namespace
}  // namespace art
