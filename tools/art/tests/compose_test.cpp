// Composition and derived frames: what the game depends on is where things
// end up (feet rows, points, sizes), not exact pixels.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "test_support.h"

namespace art {
namespace {

using testing::build;
using testing::testPalette;

const Origin kHere{"test", 0, {}};

std::uint8_t colour(char symbol) {
  return testPalette().index(symbol, kHere);
}

// A 3x6 red figure standing on the bottom row of a 16x16 canvas.
const char* kFigure =
    "part body neck=1,0 hand=2,3\nRRR\nRRR\nRRR\nRRR\nRkR\nRkR\nend\n"
    "image Sprites/X/Idle 16x16\n  put body 6,10 as b\n  point neck b.neck\nend\n";

TEST(Compose, PutsAPieceOnAnotherPiecesPoint) {
  ArtSet art = build(
      "part body neck=2,0\nRRRRR\nRRRRR\nend\n"
      "part head anchor=1,2\nGGG\nGGG\nGGG\nend\n"
      "image Sprites/A 10x10\n  put body 3,7 as b\n  put head b.neck\n  put head b.neck+4,0 flipx\nend\n");
  const Image& a = art.sprites.at("Sprites/A");
  // body at (3..7, 7..8); neck at (5,7); head's anchor (1,2) lands on the neck.
  EXPECT_EQ(a.at(5, 7), colour('G'));
  EXPECT_EQ(a.at(4, 5), colour('G'));
  EXPECT_EQ(a.at(4, 4), 0);
  // Mirrored head: its anchor moves to (1,2) of the mirrored piece, on (9,7).
  EXPECT_EQ(a.at(9, 5), colour('G'));
  EXPECT_EQ(a.at(3, 8), colour('R'));
}

TEST(Compose, PointsFollowFlipsAndTurns) {
  ArtSet art = build(std::string(kFigure) +
                     "image Sprites/X/Flipped from Sprites/X/Idle | flipx\n"
                     "image Sprites/X/Turned from Sprites/X/Idle | rotl\n");
  EXPECT_EQ(art.sprites.at("Sprites/X/Idle").points.at("neck").x, 7);
  EXPECT_EQ(art.sprites.at("Sprites/X/Flipped").points.at("neck").x, 8);
  const Image& turned = art.sprites.at("Sprites/X/Turned");
  EXPECT_EQ(turned.at(turned.points.at("neck").x, turned.points.at("neck").y), colour('R'));
}

struct DerivedSize {
  const char* op;
  int width, height;
  int bottomRow;  // last row with content; -1 when not checked
};

class DerivedFrames : public ::testing::TestWithParam<DerivedSize> {};

TEST_P(DerivedFrames, KeepTheirCanvasAndStandOnTheFeetRow) {
  ArtSet art = build(std::string(kFigure) + "image Sprites/X/D from Sprites/X/Idle | " + GetParam().op + "\n");
  const Image& derived = art.sprites.at("Sprites/X/D");
  EXPECT_EQ(derived.width, GetParam().width);
  EXPECT_EQ(derived.height, GetParam().height);
  if (GetParam().bottomRow >= 0) {
    Rect box = contentBounds(derived);
    EXPECT_EQ(box.y + box.h - 1, GetParam().bottomRow);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DerivedFrames,
                         ::testing::Values(DerivedSize{"grey", 16, 16, 15}, DerivedSize{"flipx", 16, 16, 15},
                                           DerivedSize{"lie", 16, 16, 15}, DerivedSize{"squash 50", 16, 16, 15},
                                           DerivedSize{"rise 30", 16, 16, 15}, DerivedSize{"scale 3", 48, 48, 47},
                                           DerivedSize{"canvas 20x24", 20, 24, 23},
                                           DerivedSize{"pad 1,2 3,4", 20, 22, 17}, DerivedSize{"crop", 3, 6, 5}),
                         [](const ::testing::TestParamInfo<DerivedSize>& p) {
                           // "canvas 20x24" -> "canvas_20x24": the operation as written.
                           std::string name;
                           for (char c : std::string(p.param.op)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST(Derived, LyingFigureIsWideAndLow) {
  ArtSet art = build(std::string(kFigure) + "image Sprites/X/Dead from Sprites/X/Idle | lie\n");
  Rect box = contentBounds(art.sprites.at("Sprites/X/Dead"));
  EXPECT_EQ(box.w, 6);
  EXPECT_EQ(box.h, 3);
}

TEST(Derived, RisingFigureShowsItsTopPart) {
  ArtSet art = build(std::string(kFigure) + "image Sprites/X/Rise from Sprites/X/Idle | rise 50\n");
  const Image& rise = art.sprites.at("Sprites/X/Rise");
  Rect box = contentBounds(rise);
  EXPECT_EQ(box.h, 3);
  // The top rows of the figure are plain red; its legs (with the outline gap) are under ground.
  for (int x = box.x; x < box.x + box.w; ++x) EXPECT_EQ(rise.at(x, 15), colour('R'));
}

TEST(Derived, GreyUsesOnlyThePalettesGreys) {
  ArtSet art = build(std::string(kFigure) + "image Sprites/X/Grey from Sprites/X/Idle | grey\n");
  for (std::uint8_t px : art.sprites.at("Sprites/X/Grey").pixels)
    EXPECT_TRUE(px == 0 || px == colour('k') || px == colour('4') || px == colour('w'));
}

TEST(Bubbled, FigureSitsInsideABubbleFittedToIt) {
  ArtSet art = build(std::string(kFigure) + "image Sprites/X/Bubbled_001 from Sprites/X/Idle | bubble\n");
  const Image& bubble = art.sprites.at("Sprites/X/Bubbled_001");
  // 3x6 content + 4 pixels each side, rounded up to even: 14.
  EXPECT_EQ(bubble.width, 14);
  EXPECT_EQ(bubble.height, 14);
  // The figure is centred and drawn over the glass fill.
  Rect box = contentBounds(bubble);
  EXPECT_EQ(box.w, 14);
  EXPECT_EQ(bubble.at(5, 4), colour('R'));
  EXPECT_EQ(bubble.at(3, 7), colour('~'));
  // The rim is in front on the bubble's edge; the corners stay clear.
  EXPECT_EQ(bubble.at(0, 7), colour('('));
  EXPECT_EQ(bubble.at(0, 0), 0);
}

TEST(Bubbled, RedBubbleUsesTheRedColoursAndAFixedDiameter) {
  ArtSet art = build(std::string(kFigure) + "image Sprites/X/BubbledRed_001 from Sprites/X/Idle | bubble 20 red\n");
  const Image& bubble = art.sprites.at("Sprites/X/BubbledRed_001");
  EXPECT_EQ(bubble.width, 20);
  EXPECT_EQ(bubble.at(0, 10), colour('{'));
  EXPECT_EQ(bubble.at(4, 10), colour('^'));
}

TEST(Bubbled, FittedBubbleIsNeverSmallerThanTheMinimum) {
  ArtSet art = build(std::string(kFigure) + "image Sprites/X/B from Sprites/X/Idle | bubble min=20\n");
  EXPECT_EQ(art.sprites.at("Sprites/X/B").width, 20);
}

TEST(Bubbled, BigFigureGetsABigBubble) {
  ArtSet art = build(
      "part big\nRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR\nRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR\nend\n"
      "image Sprites/B 40x40 | put big 5,30 | bubble\n");
  EXPECT_EQ(art.sprites.at("Sprites/B").width, 38);
}

TEST(Macros, OneTemplateMakesManyKinds) {
  ArtSet art = build(
      "define walker name shirt\n"
      "image Sprites/${name}/Idle 4x4 | fill ${shirt}\n"
      "clip Animations/${name} Idle fps=4 loop Sprites/${name}/Idle\n"
      "enddef\n"
      "use walker name=A shirt=R\nuse walker name=B shirt=G\n");
  EXPECT_EQ(art.sprites.at("Sprites/A/Idle").at(0, 0), colour('R'));
  EXPECT_EQ(art.sprites.at("Sprites/B/Idle").at(0, 0), colour('G'));
  EXPECT_EQ(art.animations.size(), 2u);
}

TEST(Text, GlyphsAreSetSideBySide) {
  ArtSet art = build(
      "part f.A\nkk\nkk\nend\npart f.space\n.\n.\nend\n"
      "image Sprites/T 10x2 | text f 0,0 \"A A\" spacing=1 map=k:R\n");
  const Image& t = art.sprites.at("Sprites/T");
  EXPECT_EQ(t.at(0, 0), colour('R'));
  EXPECT_EQ(t.at(3, 0), 0);
  EXPECT_EQ(t.at(5, 0), colour('R'));
}

}  // namespace
}  // namespace art
