// The screen fader on the real Fader template: a scene opens black and clears, the clear
// fader lets touches through, and the fades to black call back once, when black.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "shared/fader_controller.h"
#include "support/game_world.h"
#include "support/temp_assets.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Drives the fader through scripted frames over a scene written for the test, reading the image's
// alpha, its enabled flag and the clicks that reach a button below. SetUp builds that world and
// leaves the screen black with no frame stepped yet. Tests of fades to black first step a second,
// so that the opening fade is over before they start their own, then start the fade as a routine
// on the fader or on another component.
class FaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The real assets are linked in except the scenes folder, which is left out so that write()
    // below creates its scene in the temporary folder.
    for (const auto& e : fs::directory_iterator(SUD_TEST_ASSETS))
      if (e.path().filename() != "scenes") testing_support::linkTree(e.path(), assets.dir / e.path().filename());
    // A button on a canvas beneath the fader's.
    json controls = {{"name", "Controls"},
                     {"components", {{{"type", "Canvas"}}}},
                     {"children",
                      {{{"name", "BtnUnder"},
                        {"components",
                         {{{"type", "UiRect"}, {"size", {200, 200}}}, {{"type", "Image"}}, {{"type", "Button"}}}}}}}};
    json scene = {{"objects", {controls, {{"template", "Prefabs/UI/Fader"}}}}};
    assets.write("scenes/Faded.json", scene.dump());
    game = std::make_unique<testing_support::GameWorld>(assets.root());
    game->load("Faded");
    fader = game->world.find("Fader")->get<FaderController>();
    image = game->world.find("Fader")->get<eng::Image>();
    game->world.find("BtnUnder")->get<eng::Button>()->addOnClick([this] { ++clicks; });
  }

  testing_support::TempAssets assets;
  std::unique_ptr<testing_support::GameWorld> game;
  FaderController* fader = nullptr;
  eng::Image* image = nullptr;
  int clicks = 0;
};

TEST_F(FaderTest, ASceneOpensBlackClearsAndThenLetsTouchesThrough) {
  EXPECT_EQ(image->alpha(), 1.0f);
  game->driver.step();
  EXPECT_TRUE(image->enabled());
  game->driver.click("BtnUnder");
  game->driver.stepFrames(2);
  EXPECT_EQ(clicks, 0) << "the black fader takes the touch";

  ASSERT_TRUE(game->driver.runUntil([&] { return image->alpha() == 0; }, 2));
  game->driver.step();
  EXPECT_FALSE(image->catchesTouches);
  game->driver.click("BtnUnder");
  game->driver.stepFrames(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(FaderTest, FadeOutShowsTheImageAndCallsBackOnceWhenBlack) {
  // The opening fade ends first; then the image is switched off, so finding it enabled proves that
  // FadeOut did it, before a frame has passed.
  game->driver.stepSeconds(1);
  image->setEnabled(false);
  std::vector<float> alphaAtCall;
  fader->startRoutine(fader->FadeOut([&] { alphaAtCall.push_back(image->alpha()); }));
  EXPECT_TRUE(image->enabled());
  game->driver.stepSeconds(0.3f);
  EXPECT_TRUE(alphaAtCall.empty());
  game->driver.stepSeconds(1);
  // One entry means one call, and its value 1 means the callback ran when the image was fully
  // black, not as the fade began.
  EXPECT_EQ(alphaAtCall, std::vector<float>{1.0f});
}

TEST_F(FaderTest, FadeOutWithParamPassesItsParamAndLeavesTheImageAsItIs) {
  game->driver.stepSeconds(1);
  image->setEnabled(false);
  std::vector<int> levels;
  fader->startRoutine(fader->FadeOutWithParam([&](int level) { levels.push_back(level); }, 7));
  game->driver.stepSeconds(1);
  // Unlike FadeOut, this fade works on the image's alpha alone: it reaches 1 while the image stays
  // disabled.
  EXPECT_FALSE(image->enabled());
  EXPECT_EQ(image->alpha(), 1.0f);
  EXPECT_EQ(levels, std::vector<int>{7});
}

TEST_F(FaderTest, AFadeRunsOnItsCallerAndEndsWithIt) {
  game->driver.stepSeconds(1);
  eng::Object& caller = game->world.createObject("Caller");
  auto& runner = caller.add<eng::Image>();
  int calls = 0;
  runner.startRoutine(fader->FadeOut([&] { ++calls; }));
  // The callback belongs to the routine on the caller and dies with it, while the darkening goes
  // on without the caller; hence alpha 1 but no call.
  caller.destroy();
  game->driver.stepSeconds(1);
  EXPECT_EQ(image->alpha(), 1.0f) << "the fader itself went on darkening";
  EXPECT_EQ(calls, 0);
}

}  // namespace
