// The ground of every level map: its pieces change from cell to cell, so a long ground
// never shows one motif every cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenes/level_loader.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads the Ground layer of every .tmj level map and walks it row by row, comparing each ground
// cell with its right and lower neighbours. Along a row it also counts the unbroken run of ground
// and collects the variants seen in it, to catch a ground that merely alternates between two.
constexpr int kPiecesAVariant = 16;  // the open-side combinations of the tileset
constexpr int kLongGround = 8;       // cells in a row that count as a long ground

// Cells are stored row after row: in a map 20 wide, column 3 of row 2 is tiles[43]. at() does no
// range check, so callers test the edges first.
struct GroundLayer {
  int width = 0, height = 0;
  std::vector<int> tiles;  // 0: no ground
  int at(int column, int row) const { return tiles[size_t(row * width + column)]; }
};

GroundLayer groundOf(const fs::path& map) {
  json m = json::parse(std::ifstream(map));
  for (const json& layer : m.at("layers"))
    if (layer.at("name") == "Ground")
      return {layer.at("width"), layer.at("height"), layer.at("data").get<std::vector<int>>()};
  throw std::runtime_error(map.string() + " has no Ground layer");
}

TEST(GroundTiles, NeighbouringCellsOfEveryLevelShowDifferentVariants) {
  // Counted so that a folder without maps fails at the end instead of passing with nothing
  // checked.
  int maps = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(SUD_TEST_ASSETS) / LevelMap::kMapFolder)) {
    if (entry.path().extension() != ".tmj") continue;
    ++maps;
    SCOPED_TRACE(entry.path().filename().string());
    SCOPED_TRACE("a map written before its pieces had variants is written again by tools/levels/make_levels.py");
    GroundLayer g = groundOf(entry.path());
    for (int r = 0; r < g.height; ++r) {
      std::set<int> variants;
      int run = 0;
      for (int c = 0; c < g.width; ++c) {
        int t = g.at(c, r);
        if (t && c + 1 < g.width && g.at(c + 1, r)) {
          EXPECT_NE(t, g.at(c + 1, r)) << "column " << c << ", row " << r << " and the next";
        }
        if (t && r + 1 < g.height && g.at(c, r + 1)) {
          EXPECT_NE(t, g.at(c, r + 1)) << "column " << c << ", row " << r << " and below";
        }
        run = t ? run + 1 : 0;
        // Tile numbers start at 1, so 1 to 16 give variant 0, 17 to 32 give 1 and 33 to 48 give 2.
        if (t) variants.insert((t - 1) / kPiecesAVariant);
        // Equality makes this fire once per run, at its eighth cell, and judge the variants of
        // those eight cells; a longer run is not judged again.
        if (run == kLongGround) {
          EXPECT_GE(variants.size(), 3u) << "a long ground from column " << c - run + 1 << " on row " << r
                                         << " alternates between two pieces";
        }
        if (!t) variants.clear();
      }
    }
  }
  EXPECT_GT(maps, 0);
}

}  // namespace
