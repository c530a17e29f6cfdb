// The build's copy of the data: what the sources hold, and nothing they no longer hold,
// so a test that passes here passes on a clean clone too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

}  // namespace
