// The world scrolling on the screen while the Hero walks along Level 1 at 1280x720: the
// ground, the far background and the hills move by the same amount every frame (to within
// one screen pixel, never in alternating art-pixel steps), and the Hero the camera follows
// keeps his place on the screen. The positions are worked out by the drawing's own maths
// (planWorldFrame: whole-multiple target, one-pixel margin, sub-pixel shift), headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/level_test_support.h"
#include "platform/object.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/sprite.h"
#include "platform/render/world_frame.h"
#include "shared/variables.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// The world point of a sprite's top-left corner as drawn this frame.
eng::Vec2 drawnCorner(const eng::Object& o) {
  const auto* s = o.get<eng::Sprite>();
  const eng::Picture* p = s ? s->loadedPicture() : nullptr;
  if (!p) return o.drawPosition();
  eng::Vec3 scale = o.lossyScale();
  float w = float(p->width) / eng::Graphics::kPixelsPerUnit * std::fabs(scale.x);
  float h = float(p->height) / eng::Graphics::kPixelsPerUnit * std::fabs(scale.y);
  return o.drawPosition() + eng::Vec2{-s->pivot.x * w, (1 - s->pivot.y) * h};
}

struct Track {
  std::string name;
  std::vector<float> x;  // window pixels, frame by frame
};

// How far the steps of a track stray from their mean.
float stepSpread(const Track& t) {
  std::vector<float> steps;
  for (size_t i = 1; i < t.x.size(); ++i) steps.push_back(t.x[i] - t.x[i - 1]);
  float mean = 0;
  for (float s : steps) mean += s / float(steps.size());
  float worst = 0;
  for (float s : steps) worst = std::max(worst, std::fabs(s - mean));
  return worst;
}

TEST(SmoothScroll, TheWorldGlidesEvenlyAndTheHeroStaysPutWhileHeWalks) {
  level_test::LevelWorld g(kWidth, kHeight);
  g.world.loadScene("Level1");
  ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 10));
  auto& camera = *g.world.find("Main Camera")->get<eng::Camera>();
  eng::Object& hero = *g.world.find("Player");
  const char* followed[] = {"ImgBackground", "Hills", "Ground"};
  std::vector<Track> tracks;
  for (const char* name : followed) {
    ASSERT_NE(g.world.find(name), nullptr) << name;
    tracks.push_back({name, {}});
  }
  Track heroTrack{"Player", {}};

  g.driver.keyDown(eng::Key::D);
  // The camera waits at the level's left wall until he reaches the middle of the view.
  ASSERT_TRUE(g.driver.runUntil([&] { return hero.drawPosition().x >= camera.drawnViewRect().center.x - 0.01f; }, 5));
  g.driver.stepSeconds(0.2f);
  for (int frame = 0; frame < 90; ++frame) {  // short of the step he stops at
    g.driver.step();
    eng::WorldFrame f = eng::planWorldFrame(camera.drawnViewRect(), kWidth, kHeight, eng::Graphics::kPixelsPerUnit, 4096);
    ASSERT_EQ(f.multiple, 2) << "320 art pixels high fit twice into 720";
    for (size_t i = 0; i < tracks.size(); ++i) tracks[i].x.push_back(f.drawnAt(drawnCorner(*g.world.find(followed[i]))).x);
    heroTrack.x.push_back(f.drawnAt(hero.drawPosition()).x);
  }
  g.driver.keyUp(eng::Key::D);

  for (const Track& t : tracks) {
    std::string steps;
    for (size_t i = 1; i < t.x.size(); ++i) steps += std::to_string(t.x[i] - t.x[i - 1]).substr(0, 5) + " ";
    EXPECT_GT(std::fabs(t.x.back() - t.x.front()), 20) << t.name << " scrolled";
    EXPECT_LE(stepSpread(t), 1.0f) << t.name << " moves by the same amount each frame: " << steps;
  }
  auto [low, high] = std::minmax_element(heroTrack.x.begin(), heroTrack.x.end());
  EXPECT_LE(*high - *low, 1.0f) << "the Hero keeps his place on the screen";
}

}  // namespace
