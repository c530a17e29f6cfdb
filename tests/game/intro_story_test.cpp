// The whole intro played headless from its first frame to level 1, with no input: each
// beat of the story happens after the one that causes it, as long after it as the
// story's rules say (walking and panning speeds, waits, typing times), and the Hero
// stands still where the script stops him.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/sound_source.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/world_text.h"
#include "platform/ui/image.h"
#include "scenes/intro_story_texts.h"
#include "scenes/story_knight_controller.h"
#include "support/game_world.h"

namespace {

// One physics step and one frame of latency between a beat and the one it causes.
constexpr double kTolerance = 0.1;

struct Beat {
  const char* name;
  std::function<bool()> happened;
  const char* after;  // the beat it follows; nullptr: the scene's start
  double interval;    // seconds after it, by the story's rules
  double tolerance = kTolerance;
  double at = -1;
};

std::string shown(std::string text, const std::string& controls) {
  std::erase_if(text, [&](char c) { return controls.find(c) != std::string::npos; });
  return text;
}

class IntroStory : public ::testing::Test {
 protected:
  void SetUp() override { g.load("Intro"); }

  eng::Object* find(const std::string& name) { return w.find(name); }
  float x(const std::string& name) { return find(name) ? find(name)->position().x : -1000; }
  float y(const std::string& name) { return find(name) ? find(name)->position().y : -1000; }
  float cameraX() { return x("Main Camera"); }
  float vx(const std::string& name) {
    eng::Object* o = find(name);
    eng::Body* b = o ? o->get<eng::Body>() : nullptr;
    return b ? b->velocity().x : -1000;
  }
  std::string text(const std::string& label) { return find(label)->get<eng::WorldText>()->text; }
  // The intro's own sounds (the shared music object has tracks of the same names).
  bool playing(const std::string& sound) {
    eng::Object* source = find("IntroSound") ? find("IntroSound")->find(sound) : nullptr;
    return source && source->get<eng::SoundSource>()->isPlaying();
  }
  bool knightDead(int which) {
    std::vector<eng::Object*> knights;
    w.forEachObject([&](eng::Object& o) {
      if (o.name() == "Knight(Clone)") knights.push_back(&o);
    });
    return int(knights.size()) > which && knights[which]->get<KnightController>()->IsKnightDead;
  }
  int seen(const std::string& name, std::set<uint32_t>& handles) {
    w.forEachObject([&](eng::Object& o) {
      if (o.name() == name) handles.insert(o.handle().index * 65536u + o.handle().generation);
    });
    return int(handles.size());
  }

  testing_support::GameWorld g;
  eng::World& w = g.world;
};

TEST_F(IntroStory, PlaysFromItsFirstFrameIntoLevelOne) {
  namespace T = IntroStoryTexts;
  const std::string text1 = shown(T::kText1, "|[]"), text2 = shown(T::kText2, "|+%"), text3 = shown(T::kText3, "|*");
  int trumpets = 0;
  bool trumpetWasPlaying = false;
  std::set<uint32_t> flames, shots;
  std::vector<Beat> beats;
  auto done = [&](const char* name) {
    for (auto& b : beats)
      if (std::string(b.name) == name) return b.at >= 0;
    return false;
  };
  // Text 1: 71 characters at 0.08 s, 125 at 0.02 s and 48 at 0.05 s, and four waits of 1.5 s.
  beats = {
      {"text 1 typed", [&] { return text("Text1") == text1; }, nullptr, 16.58},
      {"dragon walks right", [&] { return vx("Dragon") == 2; }, "text 1 typed", 0},
      {"camera pans to screen 2", [&] { return cameraX() > 0; }, "dragon walks right", (4 + 4.5) / 2},
      {"camera at screen 2", [&] { return cameraX() == 16.5f; }, "camera pans to screen 2", 16.5 / 4},
      {"record scratch", [&] { return playing("AuScratch") && !playing("AuRelax"); }, "dragon walks right",
       (12.5 + 4.5) / 2},
      {"dragon stops at screen 2", [&] { return x("Dragon") >= 13.5f && vx("Dragon") == 0; }, "dragon walks right",
       (13.5 + 4.5) / 2},
      {"camera back at screen 1", [&] { return done("camera at screen 2") && cameraX() == 0; },
       "dragon stops at screen 2", 16.5 / 30},
      {"addition 1 typed", [&] { return text("Text1") == text1 + T::kAddition1; }, "camera back at screen 1",
       32 * 0.08},
      {"danger music", [&] { return playing("AuDanger") && !playing("AuScratch"); }, "addition 1 typed", 0},
      {"camera at screen 2 again", [&] { return done("danger music") && cameraX() == 16.5f; }, "danger music",
       16.5 / 20},
      {"help bubble", [&] { return find("HelpBubble(Clone)"); }, "camera at screen 2 again", 1},
      {"knights enter", [&] { return find("Knight(Clone)"); }, "help bubble", 3},
      {"help bubble gone", [&] { return done("help bubble") && !find("HelpBubble(Clone)"); }, "help bubble", 3},
      {"knights stop", [&] { return x("Knight(Clone)") <= 17 && vx("Knight(Clone)") == 0; }, "knights enter", 10 / 2.0},
      {"first breath of fire", [&] { return find("Dragon")->get<eng::Animator>()->currentStateName() == "Flaming"; },
       "knights stop", 0.5},
      {"first flame", [&] { return seen("IntroFire(Clone)", flames) >= 1; }, "knights stop", 0.5 + 0.8},
      // The flame leaves 2.5 in front of the dragon (13.54) and meets the first knight's box
      // (16.72) with its front half (0.525) at 1 unit a second.
      {"first knight burnt", [&] { return knightDead(0); }, "first flame", (16.72 - 0.525 - 16.04) / 1, 0.15},
      {"second flame", [&] { return seen("IntroFire(Clone)", flames) >= 2; }, "knights stop", 2.5 + 0.8},
      // ...and the second knight's (18.72) at 2 units a second, passing the first.
      {"second knight burnt", [&] { return knightDead(1); }, "second flame", (18.72 - 0.525 - 16.04) / 2, 0.15},
      // The glide from (13.54, -0.82) to (21.2, 0.49) at 2 units a second.
      {"dragon reaches the princess", [&] { return x("Dragon") == 21.2f && y("Dragon") == 0.49f; },
       "second knight burnt", 7.772 / 2},
      {"dragon lifts the princess",
       [&] { return y("Dragon") == 1.26f && x("Princess") == 20.9f && y("Princess") == 0.46f; },
       "dragon reaches the princess", (1.26 - 0.49) / 6},
      {"camera at screen 3", [&] { return cameraX() == 33 && !text("Text2").empty(); }, "dragon reaches the princess",
       16.5 / 4},
      {"knights gone", [&] { return done("knights enter") && !find("Knight(Clone)"); }, "knights enter", 20},
      {"dragon and princess gone", [&] { return !find("Dragon") && !find("Princess"); }, "camera at screen 3",
       (45 - 21.2) / 2},
      {"first trumpet", [&] { return trumpets >= 1; }, "camera at screen 3", 18.98},
      {"second trumpet", [&] { return trumpets >= 2; }, "camera at screen 3", 27.34},
      {"third trumpet", [&] { return trumpets >= 3; }, "camera at screen 3", 35.54},
      // Text 2: 263 characters at 0.08 s, three waits of 1.5 s and three of 5 s.
      {"the Hero enters", [&] { return text("Text2") == text2 && find("Player"); }, "camera at screen 3", 40.54},
      {"calm music again", [&] { return done("the Hero enters") && playing("AuRelax") && !playing("AuDanger"); },
       "the Hero enters", 1.3},
      {"addition 2 begins", [&] { return text("Text2").size() > text2.size(); }, "the Hero enters", 2},
      {"camera pans to screen 4", [&] { return cameraX() > 33; }, "the Hero enters", (38 - 24) / 3.0},
      {"king bubble", [&] { return find("KingBubble(Clone)"); }, "the Hero enters", (48 - 24) / 3.0},
      {"camera at screen 4", [&] { return cameraX() == 49.5f; }, "camera pans to screen 4", 16.5 / 4},
      {"king bubble gone", [&] { return done("king bubble") && !find("KingBubble(Clone)"); }, "king bubble", 5},
      {"camera pans to screen 5", [&] { return cameraX() > 49.5f; }, "king bubble gone", (54.5 - 48) / 3},
      {"Hero stops at screen 5", [&] { return x("Player") >= 66 && vx("Player") == 0; }, "king bubble gone",
       (66 - 48) / 3.0},
      {"camera at screen 5", [&] { return cameraX() == 66 && !text("Text3").empty(); }, "camera pans to screen 5",
       16.5 / 4},
      // Text 3 reaches its "*" after 185 characters at 0.08 s and two waits of 1.5 s.
      {"first shot", [&] { return seen("SmallBubble(Clone)", shots) >= 1; }, "camera at screen 5", 17.8 + 0.5},
      {"third shot", [&] { return seen("SmallBubble(Clone)", shots) >= 3; }, "first shot", 1},
      {"Hero walks on", [&] { return done("first shot") && vx("Player") > 0; }, "first shot", 1.5},
      {"fade out", [&] { return find("Fader")->get<eng::Image>()->alpha() > 0 && x("Player") >= 71.3f; },
       "Hero walks on", (71.3 - 66) / 3},
      // The fader darkens in 0.5 s; the level loads at the end of that frame.
      {"level 1", [&] { return w.sceneName() == "Level1"; }, "fade out", 0.5},
  };

  bool standsAtTheKing = true, standsAtScreen5 = true;
  for (int frame = 0; frame < 60 * 160 && w.sceneName() == "Intro"; ++frame) {
    g.driver.step();
    if (w.sceneName() == "Intro") {
      bool trumpet = playing("AuTrumbet");
      trumpets += trumpet && !trumpetWasPlaying;
      trumpetWasPlaying = trumpet;
      if (find("KingBubble(Clone)") && done("camera at screen 4"))
        standsAtTheKing &= x("Player") >= 48 && x("Player") < 48.1f && vx("Player") == 0;
      if (done("Hero stops at screen 5") && !done("first shot"))
        standsAtScreen5 &= x("Player") >= 66 && x("Player") < 66.1f && vx("Player") == 0;
    }
    for (auto& b : beats)
      if (b.at < 0 && b.happened()) b.at = w.time.time;
  }

  double previous = 0;
  for (const Beat& b : beats) {
    SCOPED_TRACE(b.name);
    ASSERT_GE(b.at, 0) << "never happened";
    double from = 0;
    if (b.after)
      for (const Beat& a : beats)
        if (std::string(a.name) == b.after) from = a.at;
    EXPECT_NEAR(b.at - from, b.interval, b.tolerance) << "after " << (b.after ? b.after : "the start");
    EXPECT_GE(b.at, previous - kTolerance) << "out of the story's order";
    previous = b.at;
    if (std::getenv("SUD_INTRO_TIMES")) std::printf("%-30s %8.3f s\n", b.name, b.at);
  }
  EXPECT_TRUE(standsAtTheKing) << "the Hero stands at x 48 while the king speaks";
  EXPECT_TRUE(standsAtScreen5) << "the Hero stands at x 66 while text 3 is typed";
  EXPECT_EQ(flames.size(), 2u);
  EXPECT_EQ(shots.size(), 3u);
  EXPECT_EQ(trumpets, 3);
}

// "EXBUBBLIBER!!!": the three bubbles the Hero fires standing at x 66 each grow at their
// full range in front of him, none against him, and all three are there when he walks on.
TEST_F(IntroStory, TheThreeSwordBubblesGrowInFrontOfTheHeroAndWaitForHimToWalkOn) {
  ASSERT_TRUE(g.driver.runUntil([&] { return find("SmallBubble(Clone)"); }, 140));
  std::set<uint32_t> grown;
  float nearest = 1000;
  ASSERT_TRUE(g.driver.runUntil(
      [&] {
        w.forEachObject([&](eng::Object& o) {
          if (o.name() != "BigBubble(Clone)") return;
          if (grown.insert(o.handle().index * 65536u + o.handle().generation).second)
            nearest = std::min(nearest, o.find("Body")->position().x - x("Player"));
        });
        return vx("Player") > 0;
      },
      3))
      << "the Hero walks on";
  EXPECT_EQ(grown.size(), 3u);
  EXPECT_GT(nearest, 1.2f) << "a bubble grew against the Hero";
  int floating = 0;
  w.forEachObject([&](eng::Object& o) { floating += o.name() == "BigBubble(Clone)" && !o.destroyRequested(); });
  EXPECT_EQ(floating, 3) << "none popped before he walks on";
}

// Each story text is anchored by its top: as lines are typed the block grows downwards and
// its first line stays where it was typed (in the world, whatever the camera does).
TEST_F(IntroStory, EachStoryTextKeepsItsFirstLineStillAsItGrows) {
  auto& graphics = *w.system<eng::Graphics>();
  struct Watched {
    const char* label;
    size_t lines = 0;
    float firstTop = 0;  // world y of the block's top once its first line was typed
  };
  Watched texts[] = {{"Text1"}, {"Text2"}, {"Text3"}};
  for (int frame = 0; frame < 60 * 140 && texts[2].lines < 5; ++frame) {
    g.driver.step();
    const eng::Camera& camera = *eng::Camera::main(w);
    float pixelsPerUnit = float(w.options().screenHeight) / camera.viewHeight();
    for (Watched& t : texts) {
      auto& label = *find(t.label)->get<eng::WorldText>();
      size_t lines = label.text.empty() ? 0 : 1 + size_t(std::count(label.text.begin(), label.text.end(), '\n'));
      if (lines == t.lines) continue;
      t.lines = lines;
      eng::Vec2 block = graphics.measureText(label.text, label.styleFor(camera));
      float below = (label.blockTopLeft(camera, block).y - label.anchorOnScreen(camera).y) / pixelsPerUnit;
      float top = find(t.label)->position().y - below;
      if (lines == 1) t.firstTop = top;
      EXPECT_NEAR(top, t.firstTop, 1e-3) << t.label << " with " << lines << " lines";
    }
  }
  for (const Watched& t : texts) EXPECT_GE(t.lines, 5u) << t.label << " was typed";
}

TEST_F(IntroStory, TypesEveryTextWithoutItsControlCharacters) {
  namespace T = IntroStoryTexts;
  ASSERT_TRUE(g.driver.runUntil([&] { return text("Text3").find("EXBUBBLIBER!!!") != std::string::npos; }, 140));
  g.driver.stepSeconds(1);
  EXPECT_EQ(text("Text1"), shown(T::kText1, "|[]") + T::kAddition1);
  EXPECT_EQ(text("Text2"), shown(T::kText2, "|+%") + T::kAddition2);
  EXPECT_EQ(text("Text3"), shown(T::kText3, "|*"));
}

}  // namespace
