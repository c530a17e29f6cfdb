// The build's copy of the data: what the sources hold, and nothing they no longer hold,
// so a test that passes here passes on a clean clone too. The level previews the build
// draws for review.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "shared/variables.h"
#include "support/temp_assets.h"

namespace {

namespace fs = std::filesystem;

TEST(BuildAssets, TheCopyRemovesDataDeletedFromTheSourcesAndKeepsWhatGeneratorsMade) {
  testing_support::TempAssets sources, built;
  const fs::path manifest = built.dir / ".copied.list";
  auto copy = [&] {
    std::string cmd = std::string(SUD_CMAKE) + " -DSRC=" + sources.root() + " -DDST=" + built.root() +
                      " -DMANIFEST=" + manifest.string() + " -P " + SUD_SOURCE_DIR + "/tools/copy_data.cmake";
    return std::system(cmd.c_str());
  };
  sources.write("scenes/Kept.json", "{}");
  sources.write("scenes/Gone.json", "{}");
  sources.write("levels/Level1.tmj", "{}");
  sources.write("art/sprites.json", "{}");
  built.write("Animations/Hero.clips.json", "{}");  // made by a generator, not copied
  ASSERT_EQ(copy(), 0);
  EXPECT_TRUE(fs::exists(built.dir / "scenes/Gone.json"));
  EXPECT_TRUE(fs::exists(built.dir / "levels/Level1.tmj"));
  EXPECT_FALSE(fs::exists(built.dir / "art/sprites.json")) << "art sources are not data";

  fs::remove(sources.dir / "scenes/Gone.json");
  fs::remove(sources.dir / "levels/Level1.tmj");
  ASSERT_EQ(copy(), 0);
  EXPECT_FALSE(fs::exists(built.dir / "scenes/Gone.json"));
  EXPECT_FALSE(fs::exists(built.dir / "levels/Level1.tmj"));
  EXPECT_TRUE(fs::exists(built.dir / "scenes/Kept.json"));
  EXPECT_TRUE(fs::exists(built.dir / "Animations/Hero.clips.json"));
}

// The size of a PNG, {0, 0} when there is none or it does not decode.
std::pair<int, int> pictureSize(const fs::path& file) {
  SDL_Surface* picture = fs::exists(file) ? IMG_Load(file.string().c_str()) : nullptr;
  if (!picture) return {0, 0};
  std::pair<int, int> size{picture->w, picture->h};
  SDL_FreeSurface(picture);
  return size;
}

// Each built map has its preview, the whole map at 32 pixels a cell; a level without a map
// has none. The overview holds every level of the level table, five to a row in cells of
// 480 x 140 pixels (the number above, the preview below).
TEST(LevelPreviews, EachBuiltLevelHasOneAtItsMapsSizeAndTheOverviewHoldsTheWholeTable) {
  const fs::path previews = SUD_TEST_PREVIEWS, maps = fs::path(SUD_TEST_ASSETS) / "levels";
  int built = 0;
  for (const auto& [level, enemies] : Variables::Levels::InitLevelEnemies) {
    const std::string name = "Level" + std::to_string(level);
    SCOPED_TRACE(name);
    if (!fs::exists(maps / (name + ".tmj"))) {
      EXPECT_FALSE(fs::exists(previews / (name + ".png"))) << "a preview of no map";
      continue;
    }
    ++built;
    std::ifstream in(maps / (name + ".tmj"));
    const nlohmann::json map = nlohmann::json::parse(in);
    EXPECT_EQ(pictureSize(previews / (name + ".png")),
              std::make_pair(map["width"].get<int>() * map["tilewidth"].get<int>(),
                             map["height"].get<int>() * map["tileheight"].get<int>()));
  }
  EXPECT_GT(built, 0);
  const int levels = int(Variables::Levels::InitLevelEnemies.size()), columns = 5;
  EXPECT_EQ(pictureSize(previews / "overview.png"), std::make_pair(columns * 480, (levels + columns - 1) / columns * 140));
}

}  // namespace
