// The level's on-screen counters: level number, enemies left, the purse, the left-hand
// layout, the draining item image and the picture-row animator.
#include <gtest/gtest.h>

#include "game/level_test_support.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/render/text.h"
#include "platform/ui/label.h"
#include "platform/ui/ui.h"
#include "shared/game_data.h"
#include "shared/persistent_data.h"
#include "shared/variables.h"
#include "ui/image_ui_animator.h"

namespace {

using level_test::json;
using level_test::LevelWorld;

// Loads level scenes, or a small overlay built in JSON, and compares label texts and visibility
// with the saved record and the static Variables. A test writes the save file before loading its
// scene, since the purse and the lives are taken from it on load; afterwards it changes Variables
// directly and steps a frame for the labels to follow. The last tests run the draining item image
// and the picture animator on scenes of their own, timed in game seconds.
PersistentData savedCoins(std::initializer_list<std::pair<int, const char*>> entries) {
  PersistentData d;
  for (auto& [level, coins] : entries) d.LevelsCompletedWithCoins.set(level, *eng::Decimal::parse(coins));
  return d;
}

class HudTest : public ::testing::Test {
 protected:
  // Both helpers use the result of findPath unchecked, and it is null when nothing has that path,
  // so they are for objects that must exist.
  std::string text(const std::string& path) { return g.world.findPath(path)->get<eng::Label>()->text; }
  bool shown(const std::string& path) { return g.world.findPath(path)->activeInHierarchy(); }
  LevelWorld g;
};

constexpr const char* kHud = "LevelScreen/Hud/";

TEST_F(HudTest, ALevelShowsItsNumberItsEnemiesAndThePurseOfTheFurthestCompletedLevel) {
  // Level 3 has fewer coins than level 1 but is further on, so 12.5 is expected: the level number
  // decides, not the sum or the order of entry.
  savePersistentData(g.saveFile(), savedCoins({{3, "12.5"}, {1, "40.1"}}));
  level_test::addLevel(g.world, 7);
  g.world.loadScene("Level7");
  g.driver.stepFrames(2);
  EXPECT_EQ(text(std::string(kHud) + "Level/TxtLevel"), "07");
  EXPECT_EQ(text(std::string(kHud) + "Enemies/TxtEnemies"), "07");  // level 7 has 7 enemies
  EXPECT_EQ(text(std::string(kHud) + "Coins/CountLeft"), "12.5");
  // These replace the values set on load. The purse follows TotalCoins from here on and the save
  // is not read again.
  Variables::Levels::LevelEnemies[7] = 3;
  Variables::Coins::TotalCoins = 12;
  g.driver.step();
  EXPECT_EQ(text(std::string(kHud) + "Enemies/TxtEnemies"), "03");
  EXPECT_EQ(text(std::string(kHud) + "Coins/CountLeft"), "12");
}

// A wizard's summons take a level's count past 99 (up to a hundred more): the three
// digits stay on the counter's one line instead of breaking under it, and clear of the
// coins.
TEST_F(HudTest, AThreeDigitEnemyCountStaysOnOneLine) {
  level_test::addLevel(g.world, 7);
  g.world.loadScene("Level7");
  g.driver.stepFrames(2);
  Variables::Levels::LevelEnemies[7] = 121;
  g.driver.step();
  const std::string counter = std::string(kHud) + "Enemies/TxtEnemies";
  ASSERT_EQ(text(counter), "121");
  eng::Ui& ui = *g.world.system<eng::Ui>();
  eng::Object& txt = *g.world.findPath(counter);
  // The icon's width on screen divided by its 90 layout units gives the pixels per unit: 45 pixels
  // would make the scale 0.5. The text style and the gap below are sized with it.
  const float scale = ui.screenRectOf(*g.world.findPath(std::string(kHud) + "Enemies/Icon")).w / 90;  // icon: 90 wide
  const eng::TextStyle style = txt.get<eng::Label>()->styleFor(scale, ui.screenRectOf(txt).w);
  eng::Fonts fonts(SUD_TEST_ASSETS);
  // A wrapped text would measure taller, so equal heights mean that the label's width holds all
  // three digits on one line.
  EXPECT_EQ(fonts.measure("121", style).y, fonts.measure("21", style).y) << "one line, like two digits";
  // ... and end clear of the coin counter beside it, rim and all.
  const float textRight = ui.screenRectOf(txt).x + fonts.measure("188", style).x + 2 * style.outline;
  // The right edge is worked out for 188 and not for the 121 on show, as a count with wider digits
  // has to fit too, and it includes the outline on both sides. The gap asked for is 8 layout
  // units, scaled to pixels.
  const float coinLeft = ui.screenRectOf(*g.world.findPath(std::string(kHud) + "Coins/IconLeft")).x;
  EXPECT_GE(coinLeft - textRight, 8 * scale) << "the three digits touch the coin icon";
}

TEST_F(HudTest, TheOverlayUsesItsLeftHandLayout) {
  level_test::addLevel(g.world, 1);
  g.world.loadScene("Level1");
  g.driver.stepFrames(2);
  EXPECT_FALSE(shown(std::string(kHud) + "Lives"));
  EXPECT_FALSE(shown(std::string(kHud) + "Coins/Icon"));
  EXPECT_FALSE(shown(std::string(kHud) + "Coins/Count"));
  EXPECT_TRUE(shown(std::string(kHud) + "Coins/IconLeft"));
  EXPECT_TRUE(shown(std::string(kHud) + "Coins/CountLeft"));
  EXPECT_FALSE(shown(std::string(kHud) + "Items/AllItems"));
  EXPECT_TRUE(shown(std::string(kHud) + "Items/AllItemsLeft"));
  EXPECT_TRUE(g.world.find("AllItemsLeft"));
}

// A bare overlay: the counters on labels of their own, with the lives group, the coins
// and (optionally) the item bars, all shown as they come.
json overlay(bool withItems) {
  // Each counter is a label plus the controller that writes to it, on one object. The object names
  // matter as well: the tests look them up by path, and the layout switches some of them off.
  auto labelWith = [](const std::string& name, const std::string& component) {
    return json{{"name", name}, {"components", {{{"type", "Label"}}, {{"type", component}}}}};
  };
  auto plain = [](const std::string& name) { return json{{"name", name}}; };
  json children = {
      {{"name", "Lives"}, {"children", {labelWith("TxtLives", "CurrentLivesController")}}},
      labelWith("TxtLevel", "CurrentLevelController"),
      labelWith("TxtEnemies", "CurrentEmeniesController"),
      {{"name", "Coins"},
       {"children", {plain("Icon"), labelWith("Count", "CurrentCoinsController"), plain("IconLeft"),
                     labelWith("CountLeft", "CurrentCoinsController")}}}};
  if (withItems) children.push_back({{"name", "Items"}, {"children", {plain("AllItems"), plain("AllItemsLeft")}}});
  // GameData sits in the scene beside the canvas, so the save file is loaded along with the
  // counters that need it.
  return {{"objects",
           {{{"name", "GameData"}, {"components", {{{"type", "GameData"}}}}},
            {{"name", "Overlay"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}}}}};
}

class OverlayTest : public HudTest {
 protected:
  void load(bool withItems = true) {
    // The save file must be in place before this runs, as the scene is loaded here; the two frames
    // let the controllers fill their labels.
    level_test::addScene(g.world, "Overlay", overlay(withItems));
    g.world.loadScene("Overlay");
    g.driver.stepFrames(2);
  }
};

TEST_F(OverlayTest, EnemiesLeftHaveALeadingZeroBelowTenAndANegativeCountShowsAsItIs) {
  load();
  Variables::Levels::CurrentLevel = 5;
  // Only 0 to 9 get a zero in front. A negative count is below ten too, but must come out as -1
  // and not as 0-1.
  const std::pair<int, const char*> cases[] = {{12, "12"}, {3, "03"}, {0, "00"}, {-1, "-1"}};
  for (auto [left, shownText] : cases) {
    Variables::Levels::LevelEnemies[5] = left;
    g.driver.step();
    EXPECT_EQ(text("Overlay/TxtEnemies"), shownText) << left;
  }
}

TEST_F(OverlayTest, ThePurseStartsAtTheFurthestCompletedLevelsCoinsOrZero) {
  struct Case {
    PersistentData saved;
    const char* shownText;
  };
  // With levels 3 and 10 saved, level 10's coins win in either order. An entry under 2147483647,
  // the largest int, does not count as a completed level: level 10 still gives 40.
  const Case cases[] = {{savedCoins({}), "0"}, {savedCoins({{3, "12.5"}, {10, "40.1"}}), "40.1"},
                        {savedCoins({{10, "40"}, {3, "12.5"}}), "40"},
                        {savedCoins({{10, "40"}, {2147483647, "7"}}), "40"}};
  for (const Case& c : cases) {
    // A new world for each case, because a GameData that stays for the whole run would keep the
    // first case's record.
    LevelWorld fresh;
    // A leftover purse from earlier play: the load has to overwrite it even when no level is
    // saved, where 0 is expected.
    Variables::Coins::TotalCoins = 99;
    savePersistentData(fresh.saveFile(), c.saved);
    level_test::addScene(fresh.world, "Overlay", overlay(true));
    fresh.world.loadScene("Overlay");
    fresh.driver.stepFrames(2);
    EXPECT_EQ(fresh.world.findPath("Overlay/Coins/CountLeft")->get<eng::Label>()->text, c.shownText);
  }
}

TEST_F(OverlayTest, WithoutItemsTheCoinsStillTakeTheLeftLayoutAndTheSavedLivesAreCopied) {
  PersistentData saved;
  saved.Lives = 3;
  savePersistentData(g.saveFile(), saved);
  // The overlay has no Items group here, so the layout code must cope with its absence and still
  // switch the coins and the lives.
  load(false);
  EXPECT_FALSE(shown("Overlay/Lives"));
  EXPECT_FALSE(shown("Overlay/Coins/Icon"));
  EXPECT_FALSE(shown("Overlay/Coins/Count"));
  EXPECT_TRUE(shown("Overlay/Coins/CountLeft"));
  EXPECT_EQ(Variables::Player::Lives, 3);
}

TEST_F(HudTest, AnItemImageEmptiesInFiftySecondsAndStaysEmpty) {
  json item = {{"name", "Item"},
               {"components", {{{"type", "Image"}, {"fillMethod", "Vertical"}}, {{"type", "CurrentItemController"}}}}};
  json scene = {{"objects", {{{"name", "Screen"}, {"components", {{{"type", "Canvas"}}}}, {"children", {item}}}}}};
  level_test::addScene(g.world, "ItemImage", scene);
  g.world.loadScene("ItemImage");
  auto* img = g.world.findPath("Screen/Item")->get<eng::Image>();
  // Half of the fifty seconds leaves half the image, within 0.01 for the frame it is read on. The
  // next 26 seconds go one past the end, where the amount must rest at exactly 0 and not drop
  // below it.
  g.driver.stepSeconds(25);
  EXPECT_NEAR(img->fillAmount(), 0.5f, 0.01f);
  g.driver.stepSeconds(26);
  EXPECT_EQ(img->fillAmount(), 0);
}

// The animator shows picture i for spritePerFrame physics steps (0.02 s each).
struct AnimatorCase {
  const char* what;
  bool loop;
  bool destroyOnEnd;
  int steps;
  const char* picture;  // expected, or "" once the object is gone
};

TEST_F(HudTest, ThePictureRowAnimatorPlaysOnceLoopsOrRemovesItself) {
  // Three pictures make a round of 18 steps: step 6 expects the first, step 18 the third, and step
  // 24, six into the second round, the first again. Removal at the end of a round wins over
  // looping, so both rows that ask for it expect the object gone at 18.
  const AnimatorCase cases[] = {
      {"first picture after 6 steps", true, false, 6, "Walk_001"},
      {"third after 18", true, false, 18, "Walk_003"},
      {"looped round to the first", true, false, 24, "Walk_001"},
      {"once: the last picture stays", false, false, 60, "Walk_003"},
      {"loop and remove: gone after the first round", true, true, 18, ""},
      {"once and remove: gone too", false, true, 18, ""},
  };
  for (const AnimatorCase& c : cases) {
    LevelWorld w;
    json animator = {{"type", "ImageUIAnimator"},
                     {"sprites", {"Sprites/Characters/Player/Walk_001", "Sprites/Characters/Player/Walk_002",
                                  "Sprites/Characters/Player/Walk_003"}},
                     {"loop", c.loop},
                     {"destroyOnEnd", c.destroyOnEnd}};
    json scene = {{"objects",
                   {{{"name", "Screen"},
                     {"components", {{{"type", "Canvas"}}}},
                     {"children", {{{"name", "Anim"}, {"components", {{{"type", "Image"}}, animator}}}}}}}}};
    level_test::addScene(w.world, "Anim", scene);
    w.world.loadScene("Anim");
    w.driver.step();  // the first frame; steps follow from the next frame on
    // The wait is the steps' time less a millisecond, 0.359 s for 18 steps, so that rounding in
    // the summed frame times cannot make it last a frame longer.
    double until = w.world.time.time + c.steps * 0.02 - 0.001;
    w.driver.runUntil([&] { return w.world.time.time >= until; }, 10);
    w.driver.step();  // removals happen at the end of a frame
    eng::Object* anim = w.world.findPath("Screen/Anim");
    if (c.picture[0] == 0) {
      EXPECT_FALSE(anim) << c.what;
    } else {
      ASSERT_TRUE(anim) << c.what;
      EXPECT_EQ(anim->get<eng::Image>()->pictureName(), c.picture) << c.what;
    }
  }
}

}  // namespace
