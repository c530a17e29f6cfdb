// The software renderer reuses what it drew before (pictures kept at the size they are
// drawn, a still world's target not drawn again): a level played in a window draws exactly
// the same pixels with that reuse as without it. Each case plays a level twice from the same
// start, the Hero walking right so the camera scrolls over the parallax backgrounds and the
// rolling water's tiles change their picture, and compares screenshots taken at the same
// frames, pixel for pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "game_setup.h"
#include "platform/headless.h"
#include "platform/render/graphics.h"
#include "platform/render/scaled_copies.h"
#include "shared/game_data.h"
#include "platform/render/camera.h"
#include "support/game_world.h"
#include "support/window_without_display.h"

namespace {

struct DrawnCase {
  std::string name;
  std::string level;
  int width, height;
};

// A game in a window drawn by SDL's software renderer (into memory by SDL's dummy video
// driver when there is no display), driven frame by frame like the headless tests.
class WindowedGame {
 public:
  WindowedGame(const DrawnCase& c, bool reuse)
      : world(eng::WorldOptions{.assetRoot = SUD_TEST_ASSETS, .headless = false, .screenWidth = c.width,
                                .screenHeight = c.height, .renderer = eng::RendererChoice::Software, .seed = 9},
              testing_support::gameRegistry()),
        driver(world) {
    eng::setLogQuiet(true);
    testing_support::resetSharedState();
    eng::installEngine(world, eng::EngineSetup{.dataDir = data.path.string(), .adPlacements = {"rewardedVideo"}});
    eng::connectHeadlessDriver(world, driver);
    prepareGameWorld(world);
    world.system<eng::Graphics>()->setReuseDrawing(reuse);
  }
  ~WindowedGame() {
    GameData::WaitForWriter();
    testing_support::resetSharedState();
  }
  eng::Graphics& graphics() { return *world.system<eng::Graphics>(); }

  testing_support::TempFolder data;
  eng::World world;
  eng::HeadlessDriver driver;
};


struct Shot {
  int w = 0, h = 0;
  std::vector<Uint8> rgba;
};

Shot readShot(const std::string& file) {
  Shot shot;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  EXPECT_NE(loaded, nullptr) << file << ": " << IMG_GetError();
  if (!loaded) return shot;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  shot.w = s->w;
  shot.h = s->h;
  for (int y = 0; y < s->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    shot.rgba.insert(shot.rgba.end(), row, row + s->w * 4);
  }
  SDL_FreeSurface(s);
  return shot;
}

// Screenshots at the same frames of the same play: the level as it opens, then twice after
// the Hero has walked right for a while, firing.
std::vector<Shot> play(const DrawnCase& c, bool reuse, const std::filesystem::path& folder, size_t* keptCopies) {
  WindowedGame game(c, reuse);
  game.world.loadScene(c.level);
  std::vector<Shot> shots;
  auto shoot = [&](const std::string& name) {
    std::string file = (folder / (c.name + (reuse ? "_reused_" : "_fresh_") + name + ".png")).string();
    game.graphics().redrawNextFrame();
    game.graphics().requestScreenshot(file);
    game.driver.step();
    shots.push_back(readShot(file));
  };
  game.driver.stepFrames(40);
  shoot("start");
  game.driver.hold(eng::Key::D, 1.5f);
  game.driver.stepFrames(30);
  game.driver.press(eng::Key::E);  // a bubble afloat: a picture with half see-through pixels
  game.driver.stepFrames(30);
  shoot("walking");
  game.driver.press(eng::Key::E);
  game.driver.stepFrames(45);
  shoot("further");
  if (const eng::ScaledCopies* kept = game.graphics().scaledCopies()) *keptCopies = kept->kept();
  return shots;
}

void PrintTo(const DrawnCase& c, std::ostream* os) { *os << c.name; }

class ReusedDrawing : public ::testing::TestWithParam<DrawnCase> {};

TEST_P(ReusedDrawing, DrawsTheSamePixelsAsDrawingAfresh) {
  testing_support::WindowWithoutDisplay video;
  testing_support::TempFolder folder;
  const DrawnCase& c = GetParam();
  size_t kept = 0, keptFresh = 0;
  std::vector<Shot> reused = play(c, true, folder.path, &kept);
  std::vector<Shot> fresh = play(c, false, folder.path, &keptFresh);
  EXPECT_GT(kept, 0u) << "pictures were kept scaled";
  EXPECT_EQ(keptFresh, 0u) << "drawing afresh keeps none";
  ASSERT_EQ(reused.size(), fresh.size());
  for (size_t i = 0; i < reused.size(); ++i) {
    ASSERT_EQ(reused[i].w, c.width);
    ASSERT_EQ(reused[i].h, c.height);
    ASSERT_EQ(fresh[i].rgba.size(), reused[i].rgba.size());
    size_t differing = 0, first = 0;
    for (size_t p = 0; p < reused[i].rgba.size(); p += 4)
      if (std::memcmp(&reused[i].rgba[p], &fresh[i].rgba[p], 4) != 0 && differing++ == 0) first = p / 4;
    EXPECT_EQ(differing, 0u) << "screenshot " << i << ": first at x " << first % size_t(c.width) << ", y "
                             << first / size_t(c.width);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ReusedDrawing,
                         ::testing::Values(DrawnCase{"Level1At720p", "Level1", 1280, 720},
                                           DrawnCase{"Level9At720p", "Level9", 1280, 720},
                                           DrawnCase{"Level9Wide", "Level9", 2400, 1080},
                                           DrawnCase{"Level25At720p", "Level25", 1280, 720},
                                           DrawnCase{"Level38Wide", "Level38", 2400, 1080}),
                         [](const ::testing::TestParamInfo<DrawnCase>& i) { return i.param.name; });

}  // namespace

namespace {

// The camera's centre after the Hero has stood at the start of Level 5 for a while, in a
// window of one size from the start, or changed to it during play.
eng::Vec2 cameraAfterPlay(int width, int height, std::optional<std::pair<int, int>> resizeTo) {
  WindowedGame game({"Camera", "Level5", width, height}, true);
  game.world.loadScene("Level5");
  game.driver.stepFrames(400);  // the walk-in, and the Hero standing still
  if (resizeTo) SDL_SetWindowSize(game.graphics().window(), resizeTo->first, resizeTo->second);
  game.driver.stepFrames(60);
  return eng::Camera::main(game.world)->center();
}

}  // namespace

// A window made much wider during play used to show the pale void left of the level's left
// wall for the rest of the level, and a narrower one left the Hero at the screen's edge:
// the view's half-width was worked out only on the level's first frame.
TEST(LevelInAWindow, AWindowResizedDuringPlayShowsTheLevelAsAWindowOfThatSizeDoes) {
  testing_support::WindowWithoutDisplay window;
  for (auto [w, h] : {std::pair{2500, 400}, std::pair{801, 601}}) {
    eng::Vec2 fresh = cameraAfterPlay(w, h, std::nullopt);
    eng::Vec2 resized = cameraAfterPlay(1280, 720, std::pair{w, h});
    EXPECT_NEAR(resized.x, fresh.x, 0.01f) << w << "x" << h;
    EXPECT_NEAR(resized.y, fresh.y, 0.01f) << w << "x" << h;
  }
}
