/*
 * Pins the clip list's JSON text, compared as one whole string so that spacing and key order
 * count, and the alpha bytes of converted pixels.
 */
#include <gtest/gtest.h>

#include "output.h"
#include "test_support.h"

namespace art {
namespace {

TEST(ClipsJson, ListsFramesRateAndLoopPerClip) {
  std::vector<Clip> clips = {{"Animations/Z", "Walk", 8, true, {"Sprites/Z/Walk_001", "Sprites/Z/Walk_002"}, {}},
                             {"Animations/Z", "Attacking", 10, false, {"Sprites/Z/Attack_001"}, {}}};
  EXPECT_EQ(clipsJson(clips),
            "{\"clips\": {\n"
            "  \"Walk\": {\"frames\": [\"Sprites/Z/Walk_001\", \"Sprites/Z/Walk_002\"], \"fps\": 8, \"loop\": true},\n"
            "  \"Attacking\": {\"frames\": [\"Sprites/Z/Attack_001\"], \"fps\": 10, \"loop\": false}\n"
            "}}\n");
}

TEST(Rgba, TransparentStaysClearAndGlassKeepsItsAlpha) {
  ArtSet art = testing::build("part Sprites/P\n.k~\nend\n");
  std::vector<std::uint8_t> rgba = toRgba(art.sprites.at("Sprites/P"), testing::testPalette());
  // Three pixels of four bytes each, so the alphas sit at 3, 7 and 11.
  ASSERT_EQ(rgba.size(), 12u);
  EXPECT_EQ(rgba[3], 0);
  EXPECT_EQ(rgba[7], 255);
  // The alpha that the test palette gives '~'.
  EXPECT_EQ(rgba[11], 0x48);
}

}  // namespace
}  // namespace art
