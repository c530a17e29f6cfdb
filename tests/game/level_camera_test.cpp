// The level camera: its limits at the walls and the ceiling, height 0 as its floor, when
// it follows, and levels narrower than the screen.
#include <gtest/gtest.h>

#include "game/level_test_support.h"
#include "platform/object.h"
#include "platform/render/camera.h"
#include "shared/variables.h"

namespace {

using level_test::json;
using level_test::LevelWorld;

// Builds a small scene of two walls, a ceiling, a player and a camera, puts the player at chosen
// points and checks where CameraLevelController leaves the camera one frame later. cameraScene
// turns the settings into JSON, start loads it, and cameraAfterHeroAt does the move, the step and
// the reading. Expected positions are a limit plus or minus half the view, because the edges of
// the picture, not its centre, must stay inside the level.
constexpr float kLeftEdge = -9.5f;   // left wall at -9, 1 wide
constexpr float kCeiling = 6.5f;     // ceiling at 7, 1 high
constexpr float kHalfHeight = 5;     // orthographic size

struct CameraScene {
  // The wall is 1 wide, so 14 puts the level's right edge at 14.5, the number the tests use.
  float rightWallX = 14;
  bool lastLevel = false;
};

json cameraScene(const CameraScene& s) {
  return {{"objects",
           {{{"name", "Main Camera"},
             {"position", {0, 0, -10}},
             {"components",
              {{{"type", "Camera"}, {"orthographicSize", kHalfHeight}},
               {{"type", "CameraLevelController"},
                {"goLevelSplitterLeft", "/LevelSpliterLeft"},
                {"goLevelSplitterRight", "/LevelSpliterRight"},
                {"goLevelSplitterTop", "/LevelSpliterTop"},
                {"isLastLevel", s.lastLevel}}}}},
            level_test::box("LevelSpliterLeft", "LevelSplitter", -9, 0, 1, 20),
            level_test::box("LevelSpliterRight", "LevelSplitter", s.rightWallX, 0, 1, 20),
            level_test::box("LevelSpliterTop", "Platform", 0, 7, 60, 1),
            {{"name", "Player"}}}}};
}

class LevelCameraTest : public ::testing::Test {
 protected:
  explicit LevelCameraTest(int width = 1280) : g(width) {}
  void start(const CameraScene& s = {}) {
    level_test::addScene(g.world, "CameraTest", cameraScene(s));
    g.world.loadScene("CameraTest");
    g.driver.step();
    // Switched on only after the first step, so that the starting position can be checked before
    // the camera has followed the player.
    Variables::Camera::IsCameraOnPlayer = true;
  }
  eng::Vec3 cameraAfterHeroAt(float x, float y) {
    g.world.find("Player")->setPosition(eng::Vec3{x, y, 0});
    g.driver.step();
    return camera().position();
  }
  eng::Object& camera() { return *g.world.find("Main Camera"); }
  float halfWidth() { return eng::Camera::main(g.world)->viewWidth() / 2; }

  LevelWorld g;
};

TEST_F(LevelCameraTest, ItStartsWithTheViewsLeftEdgeOnTheLevelsLeftEdge) {
  start();
  // That is -9.5 + 8.89 = -0.61; a camera already following the player at 0 would stand at 0
  // instead.
  EXPECT_FLOAT_EQ(camera().position().x, kLeftEdge + halfWidth());
  EXPECT_EQ(camera().position().y, 0);
  EXPECT_EQ(camera().position().z, -10);
}

struct Follow {
  const char* what;
  float heroX, heroY;
  float x, y;  // where the camera should be
};

TEST_F(LevelCameraTest, ItFollowsTheHeroAndKeepsTheViewInsideTheWallsAndTheCeilingAndNeverBelowZero) {
  start();
  // With a half width of 5 * 1280 / 720 = 8.89 the camera's range is -0.61 to 5.61 across, and 0
  // to 6.5 - 5 = 1.5 in height.
  float left = kLeftEdge + halfWidth();
  float right = 14.5f - halfWidth();
  float top = kCeiling - kHalfHeight;
  const Follow cases[] = {
      {"in the middle", 2, 0.5f, 2, 0.5f},
      {"far left", -30, 0, left, 0},
      {"far right", 60, 0, right, 0},
      {"near the ceiling", 2, 4, 2, top},
      {"below height 0", 2, -3, 2, 0},
      {"far left, high and falling", -30, 50, left, top},
  };
  // The cases share one scene, so each starts where the last left the camera, and a single frame
  // must bring it all the way.
  for (const Follow& c : cases) {
    eng::Vec3 at = cameraAfterHeroAt(c.heroX, c.heroY);
    EXPECT_FLOAT_EQ(at.x, c.x) << c.what;
    EXPECT_FLOAT_EQ(at.y, c.y) << c.what;
    EXPECT_EQ(at.z, -10) << c.what;
  }
}

TEST_F(LevelCameraTest, ItStandsStillDuringTheWalkInAndOnceTheHeroLeavesACompletedLevel) {
  start();
  eng::Vec3 before = camera().position();
  Variables::Camera::IsCameraOnPlayer = false;
  EXPECT_EQ(cameraAfterHeroAt(5, 2).x, before.x);
  Variables::Camera::IsCameraOnPlayer = true;
  EXPECT_EQ(cameraAfterHeroAt(5, 1).x, 5);
  Variables::Levels::IsLevelComplete = true;
  // Following would have taken the camera to its right limit of 5.61, so staying at 5 shows that
  // it stopped.
  EXPECT_EQ(cameraAfterHeroAt(8, 1).x, 5);
}

TEST_F(LevelCameraTest, ALevelNarrowerThanTheViewEndsAtTheScreensRightEdgeAndTheCameraNeverMoves) {
  // The level is now 13 wide, from -9.5 to 3.5, against a view of 17.78. The wall is therefore
  // moved out to the view's right edge at 8.28, with its centre at 7.78.
  start({.rightWallX = 3});
  float viewRight = kLeftEdge + 2 * halfWidth();
  EXPECT_FLOAT_EQ(g.world.find("LevelSpliterRight")->position().x, viewRight - 0.5f);
  eng::Vec3 before = camera().position();
  for (float x : {-5.0f, 0.0f, 6.0f}) {
    eng::Vec3 at = cameraAfterHeroAt(x, 3);
    EXPECT_EQ(at.x, before.x);
    EXPECT_EQ(at.y, before.y);
  }
}

TEST_F(LevelCameraTest, OnTheLastLevelTheCameraPansRightUpTo54AndThreeQuarters) {
  start({.lastLevel = true});
  EXPECT_FLOAT_EQ(cameraAfterHeroAt(40, 0).x, 40);
  // The limit is 54.75 - 8.89 = 45.86, so 40 above is followed freely although the right wall
  // would have held the camera at 5.61.
  EXPECT_FLOAT_EQ(cameraAfterHeroAt(80, 0).x, 54.75f - halfWidth());
}

class WideScreenCameraTest : public LevelCameraTest {
 protected:
  WideScreenCameraTest() : LevelCameraTest(1680) {}
};

TEST_F(WideScreenCameraTest, AWiderScreenShowsMoreOfTheLevelWithinTheSameLimits) {
  // The half width is 11.67 here, so the view of 23.33 still fits the 24 wide level and the camera
  // can move only between 2.17 and 2.83.
  start();
  EXPECT_FLOAT_EQ(halfWidth(), kHalfHeight * 1680 / 720);
  EXPECT_FLOAT_EQ(cameraAfterHeroAt(-30, 0).x - halfWidth(), kLeftEdge);
  EXPECT_FLOAT_EQ(cameraAfterHeroAt(60, 0).x + halfWidth(), 14.5f);
}

}  // namespace
