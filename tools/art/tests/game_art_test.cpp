// The game's own pictures, built from assets/art as the build makes them: what tells
// them apart on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art_set.h"

namespace art {
namespace {

const ArtSet& gameArt() {
  static const ArtSet art = [] {
    SourceFolder folder = readSourceFolder(SUD_ART_SOURCE_DIR);
    return buildArt(folder.lines, folder.palette);
  }();
  return art;
}

const Image& sprite(const std::string& path) {
  auto it = gameArt().sprites.find(path);
  if (it == gameArt().sprites.end()) throw std::runtime_error("no picture " + path);
  return it->second;
}

// Pixels in which two same-sized pictures differ.
int differingPixels(const Image& a, const Image& b) {
  int n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

Image cut(const Image& sheet, int x, int y, int w, int h) {
  Image out(w, h);
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) out.set(px, py, sheet.at(x + px, y + py));
  return out;
}

// --- ground tiles ------------------------------------------------------------------------

constexpr int kCell = 32, kColumns = 8;
const std::vector<std::string> kPieces = {"C", "T",  "TL", "TR",  "TLR", "L",  "R",   "LR",
                                          "B", "BL", "BR", "BLR", "TB",  "TBL", "TBR", "TBLR"};
// Pixels of 1024 two variants of one piece differ in at least: another stone, crack or
// stretch of grass, not a stray dot.
constexpr int kVariantsDifferBy = 40;

class GroundTiles : public ::testing::TestWithParam<int> {
 protected:
  std::string dir() const { return "Sprites/Tiles/World" + std::to_string(GetParam()); }
  // A piece's picture by name: variant 1 is ground_<sides>, the others ground_<sides>_<n>.
  std::string pieceName(const std::string& sides, int variant) const {
    return dir() + "/ground_" + sides + (variant == 1 ? "" : "_" + std::to_string(variant));
  }
};

TEST_P(GroundTiles, EveryPieceComesInTwoToFourVariantsThatDifferClearly) {
  const Image& sheet = sprite(dir() + "/tileset");
  const int piecesARow = kColumns, rowsAVariant = int(kPieces.size()) / kColumns;
  ASSERT_EQ(sheet.width, piecesARow * kCell);
  ASSERT_EQ(sheet.height % (rowsAVariant * kCell), 0);
  const int variants = sheet.height / (rowsAVariant * kCell);
  EXPECT_GE(variants, 2);
  EXPECT_LE(variants, 4);
  for (size_t p = 0; p < kPieces.size(); ++p) {
    SCOPED_TRACE("ground_" + kPieces[p]);
    std::vector<Image> seen;
    for (int v = 1; v <= variants; ++v) {
      int index = (v - 1) * int(kPieces.size()) + int(p);
      Image piece = cut(sheet, index % kColumns * kCell, index / kColumns * kCell, kCell, kCell);
      EXPECT_EQ(differingPixels(piece, sprite(pieceName(kPieces[p], v))), 0)
          << "the sheet's variant " << v << " is the picture " << pieceName(kPieces[p], v);
      for (size_t other = 0; other < seen.size(); ++other)
        EXPECT_GE(differingPixels(piece, seen[other]), kVariantsDifferBy)
            << "variants " << other + 1 << " and " << v << " look alike";
      seen.push_back(piece);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, GroundTiles, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& world) { return "World" + std::to_string(world.param); });


// --- enemy kinds ---------------------------------------------------------------------------

// Every kind: each folder of Sprites/Characters with a knocked-out frame.
std::vector<std::string> enemyKinds() {
  std::vector<std::string> kinds;
  const std::string folder = "Sprites/Characters/", frame = "/KnockedOut_001";
  for (const auto& [path, image] : gameArt().sprites)
    if (path.starts_with(folder) && path.ends_with(frame))
      kinds.push_back(path.substr(folder.size(), path.size() - folder.size() - frame.size()));
  return kinds;
}

// The opaque mask of a picture, its feet on the bottom row of a common canvas and its
// canvas centred across it: how the figure stands on the ground.
constexpr int kMaskSize = 128;
std::vector<bool> standingMask(const Image& picture) {
  std::vector<bool> mask(kMaskSize * kMaskSize, false);
  int left = (kMaskSize - picture.width) / 2, top = kMaskSize - picture.height;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (picture.at(x, y)) mask[size_t((top + y) * kMaskSize + left + x)] = true;
  return mask;
}

// The share of the two figures' pixels that only one of them covers.
double silhouetteDifference(const Image& a, const Image& b) {
  std::vector<bool> ma = standingMask(a), mb = standingMask(b);
  int either = 0, one = 0;
  for (size_t i = 0; i < ma.size(); ++i) {
    either += ma[i] || mb[i];
    one += ma[i] != mb[i];
  }
  return either ? double(one) / either : 0;
}

// At least this share of two kinds' pixels is covered by one of them only: a figure of
// its own build, head, weapon or size, not the other's in new colours.
constexpr double kKindsDifferBy = 0.2;

class EnemySilhouettes : public ::testing::TestWithParam<const char*> {};

TEST_P(EnemySilhouettes, EveryKindStandsOutFromEveryOtherByItsOutline) {
  std::vector<std::string> kinds = enemyKinds();
  ASSERT_GE(kinds.size(), 2u);
  for (size_t i = 0; i < kinds.size(); ++i)
    for (size_t j = i + 1; j < kinds.size(); ++j) {
      auto frame = [&](const std::string& kind) { return sprite("Sprites/Characters/" + kind + "/" + GetParam()); };
      EXPECT_GE(silhouetteDifference(frame(kinds[i]), frame(kinds[j])), kKindsDifferBy)
          << kinds[i] << " and " << kinds[j] << " have one outline";
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, EnemySilhouettes, ::testing::Values("Idle_001", "Walk_001", "Walk_002"),
                         [](const ::testing::TestParamInfo<const char*>& frame) { return std::string(frame.param); });

}  // namespace
}  // namespace art
