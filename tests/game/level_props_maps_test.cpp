// The props the level maps place, played in the real levels: the controls sign at the
// start of Level 1 and its chest, the fairy's potion on Level 2, the bridge over Level 4's
// pool, the rolling water, and the backgrounds in parallax on screens of every shape.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "game/level_test_support.h"
#include "objects/chest_controller.h"
#include "objects/fairy_controller.h"
#include "objects/parallax_controller.h"
#include "objects/water_block_controller.h"
#include "platform/input.h"
#include "platform/physics/body.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/world_text.h"
#include "platform/tilemap/tile_layer.h"
#include "shared/variables.h"
#include "support/temp_assets.h"

namespace {

using level_test::LevelWorld;

class LevelProps : public ::testing::Test {
 protected:
  explicit LevelProps(int width = 1280, int height = 720) : g(width, height) {}
  // Loads the level and waits for the Hero to take over at his start.
  void play(const char* level) {
    g.world.loadScene(level);
    ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 10)) << level;
  }
  eng::Object& named(const char* name) {
    eng::Object* o = g.world.find(name);
    if (!o) throw std::runtime_error(std::string("no ") + name);
    return *o;
  }
  LevelWorld g;
};

TEST_F(LevelProps, Level1SignTellsTheControlsWhereTheHeroStarts) {
  play("Level1");
  eng::Object& sign = named("Sign");
  eng::Object& text = *sign.find("Text");
  EXPECT_TRUE(text.activeSelf()) << "he stands at it when he takes over";
  const std::string& words = text.get<eng::WorldText>()->text;
  for (const char* key : {"A and D", "Space", "E fires a bubble"})
    EXPECT_NE(words.find(key), std::string::npos) << key;
  g.driver.hold(eng::Key::D, 2);
  g.driver.stepSeconds(2);
  EXPECT_FALSE(text.activeSelf()) << "hidden once he has walked on";
}

TEST_F(LevelProps, Level1ChestOpensForTheHeroAndThrowsItsFour) {
  play("Level1");
  eng::Object& chest = named("Chest");
  auto& c = *chest.get<ChestController>();
  EXPECT_EQ(c.ItemsType, 1);
  EXPECT_FALSE(c.IsOpen());
  named("Player").setPosition(chest.position() + eng::Vec3{-2.5f, 0.5f, 0});
  g.driver.stepFrames(2);
  EXPECT_TRUE(c.IsOpen());
  size_t coins = g.world.findAllWithTag("BronzeCoin").size() + g.world.findAllWithTag("SilverCoin").size();
  EXPECT_EQ(coins, 4u);
}

TEST_F(LevelProps, Level2FairyDropsHerPotionOnTheGround) {
  g.world.loadScene("Level2");
  g.driver.stepFrames(2);
  auto& fairy = *named("Fairy").get<FairyController>();
  eng::Ref<eng::Object> potion = fairy.goPotion;
  ASSERT_TRUE(potion);
  eng::Vec3 drop = fairy.endPotition;
  ASSERT_TRUE(g.driver.runUntil([&] { return fairy.hasReachedEndPotition; }, 30));
  ASSERT_TRUE(g.driver.runUntil([&] { return !g.world.find("Fairy"); }, 30)) << "she flies off and is gone";
  ASSERT_TRUE(potion);
  EXPECT_NEAR(potion->position().x, drop.x, 0.1f);
  EXPECT_LT(potion->position().y, -1.5f) << "lying on the ground for the Hero";
  EXPECT_EQ(potion->get<eng::Body>()->velocity().y, 0);
}

TEST_F(LevelProps, Level4BridgeCarriesTheHeroOverThePoolAndItsPlanksFallIntoTheWater) {
  play("Level4");
  eng::Object& bridge = named("Bridge");
  EXPECT_EQ(bridge.tag(), "Bridge");
  ASSERT_EQ(bridge.childCount(), 5u) << "three planks and two posts";
  eng::Object& hero = named("Player");
  float across = bridge.position().x + 2.5f;
  // Walk along the ground over the bridge (nothing in the way at that height on the
  // near shore: the level's zombie there is turned before the pool).
  hero.setPosition(eng::Vec3{bridge.position().x - 3, hero.position().y, 0});
  Variables::Levels::IsLevelComplete = true;  // as on his way out: the bridge bubble
  bool bubbleOnBridge = false;
  ASSERT_TRUE(g.driver.runUntil(
      [&] {
        g.world.find("Player")->get<eng::Body>();
        g.driver.keyDown(eng::Key::D);
        if (std::fabs(hero.position().x - bridge.position().x) < 1) bubbleOnBridge |= hero.find("Bubble")->activeSelf();
        return hero.position().x > across || !hero.activeSelf();
      },
      6));
  g.driver.keyUp(eng::Key::D);
  EXPECT_TRUE(hero.activeSelf()) << "he did not fall into the water";
  EXPECT_TRUE(bubbleOnBridge) << "the bridge shows his bubble once the level is complete";
  g.driver.stepSeconds(0.5f);
  EXPECT_FALSE(hero.find("Bubble")->activeSelf()) << "and hides it off the bridge";

  // A plank let go falls into the water, which swallows it.
  eng::Ref<eng::Object> plank = bridge.find("BridgeBlock2");
  plank->get<eng::Body>()->setKinematic(false);
  ASSERT_TRUE(g.driver.runUntil([&] { return !plank; }, 3));
  EXPECT_NE(bridge.find("BridgeBlock1"), nullptr) << "the others hold";
}

TEST_F(LevelProps, TheWaterSurfaceRolls) {
  play("Level4");
  auto& surface = *named("Water").get<eng::TileLayer>();
  std::set<std::string> frames;
  for (int i = 0; i < 60; ++i) {
    frames.insert(surface.picture.path);
    g.driver.step();
  }
  EXPECT_EQ(frames.size(), 4u) << "four frames in a second";
  EXPECT_NE(named("WaterDeep").get<eng::TileLayer>(), nullptr);
}

// A map with a prop of every kind (the checker's fixture "with_props") played as Level1:
// the raft drifts over its water and starts over, the crates stand stacked with their
// strips fitted, the chest keeps the table the map gave it.
TEST(MapProps, EveryKindOfPropPlaysFromAMap) {
  testing_support::TempAssets assets;
  for (const auto& entry : std::filesystem::directory_iterator(SUD_TEST_ASSETS))
    if (entry.path().filename() != "levels")
      testing_support::linkTree(entry.path(), assets.dir / entry.path().filename());
  std::filesystem::create_directories(assets.dir / "levels");
  std::filesystem::copy_file(std::string(SUD_TEST_FIXTURES) + "/levels/with_props.tmj", assets.dir / "levels/Level1.tmj");
  LevelWorld g(1280, 720, assets.root());
  g.world.loadScene("Level1");
  g.driver.stepFrames(2);
  eng::Object& raft = *g.world.find("WaterBlock1");
  auto& drift = *raft.get<WaterBlockController>();
  float lowest = raft.position().x, highest = lowest;
  int restarts = 0;
  for (int i = 0; i < 60 * 6; ++i) {
    float before = raft.position().x;
    g.driver.step();
    restarts += raft.position().x > before + 0.5f;
    lowest = std::min(lowest, raft.position().x);
    highest = std::max(highest, raft.position().x);
  }
  EXPECT_GE(restarts, 1);
  EXPECT_GT(lowest, drift.EndPositionX - 0.02f);
  EXPECT_LE(highest, drift.StartPositionX);
  eng::Object& low = *g.world.find("BoxPlatform1");
  eng::Object& high = *g.world.find("BoxPlatform2");
  EXPECT_NEAR(high.position().y - low.position().y, 1, 1e-4f);
  EXPECT_NEAR(low.find("Platform2")->position().x, low.position().x - 0.49f, 1e-4f);
  EXPECT_EQ(g.world.find("Chest")->get<ChestController>()->Items.size(), ChestController::ItemTable(3).size());
  EXPECT_NE(g.world.find("Bridge"), nullptr);
  EXPECT_NE(g.world.find("Fairy"), nullptr);
}

// The three background layers while the Hero walks right on Level 1: each is drawn
// at its share of the camera's drawn motion (never a frame behind it, so no judder), the
// nearer ones move farther on the screen, and the copies side by side always cover the
// view from edge to edge.
struct Screen {
  const char* name;
  int width, height;
};

class ParallaxOnScreen : public LevelProps, public ::testing::WithParamInterface<Screen> {
 protected:
  ParallaxOnScreen() : LevelProps(GetParam().width, GetParam().height) {}
};

TEST_P(ParallaxOnScreen, LayersGlideAtTheirShareAndCoverTheView) {
  play("Level1");
  eng::Object& camera = named("Main Camera");
  auto& view = *camera.get<eng::Camera>();
  struct Layer {
    eng::Object* o;
    ParallaxController* p;
    float startOnScreen = 0;
  };
  std::vector<Layer> layers;
  for (const char* name : {"ImgBackground", "Mountains", "Hills"}) {
    eng::Object& o = named(name);
    layers.push_back({&o, o.get<ParallaxController>()});
    ASSERT_NE(layers.back().p, nullptr) << name;
  }
  float cameraStart = view.drawnViewRect().center.x;
  for (Layer& l : layers) l.startOnScreen = l.o->drawPosition().x - cameraStart;
  g.driver.keyDown(eng::Key::D);
  for (int frame = 0; frame < 60 * 3.5; ++frame) {  // short of the zombie coming his way
    g.driver.step();
    eng::Rect seen = view.drawnViewRect();
    for (Layer& l : layers) {
      float width = l.p->pictureWidth();
      float drawn = l.o->drawPosition().x;
      float anchorOffset = drawn - l.p->parallaxEffect * seen.center.x;
      float fromAnchor = std::fmod(anchorOffset - l.p->anchor(), width);
      ASSERT_NEAR(std::min(std::fabs(fromAnchor), width - std::fabs(fromAnchor)), 0, 1e-3f)
          << l.o->name() << " at frame " << frame << ": drawn at its share of the drawn camera";
      float reach = width * (0.5f + float(l.p->copiesEachSide()));
      ASSERT_LE(drawn - reach, seen.left()) << l.o->name() << " at frame " << frame;
      ASSERT_GE(drawn + reach, seen.right()) << l.o->name() << " at frame " << frame;
    }
  }
  g.driver.keyUp(eng::Key::D);
  float travelled = view.drawnViewRect().center.x - cameraStart;
  ASSERT_GT(travelled, 1) << "the camera followed him";
  float previous = 0;
  for (Layer& l : layers) {
    float onScreen = l.o->drawPosition().x - view.drawnViewRect().center.x - l.startOnScreen;
    float expected = -(1 - l.p->parallaxEffect) * travelled;
    float wrapped = std::remainder(onScreen - expected, l.p->pictureWidth());
    EXPECT_NEAR(wrapped, 0, 1e-2f) << l.o->name() << " slid back (1 - share) of the way";
    EXPECT_LT(previous, 1 - l.p->parallaxEffect + 1e-6f) << "nearer layers move farther";
    previous = 1 - l.p->parallaxEffect;
  }
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, ParallaxOnScreen,
                         ::testing::Values(Screen{"Wide16x9", 1280, 720}, Screen{"Classic4x3", 1024, 768},
                                           Screen{"Ultrawide21x9", 2520, 1080}),
                         [](const ::testing::TestParamInfo<Screen>& p) { return std::string(p.param.name); });

}  // namespace
