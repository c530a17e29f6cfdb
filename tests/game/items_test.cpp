// The item bar: potions shown with their time left, their effects, their timers and how
// they are kept in the save.
#include <gtest/gtest.h>

#include "game/level_test_support.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "shared/game_data.h"
#include "shared/persistent_data.h"
#include "shared/variables.h"
#include "ui/all_items_controller.h"

namespace {

using level_test::json;
using level_test::LevelWorld;
using P = Variables::Player;

// This is one second's drain of a potion that lasts sixty. The fills are compared with exact float
// equality, so expectations take it away one tick at a time, as in 1 - kTick - kTick - kTick;
// multiplying first could round differently and fail.
constexpr float kTick = 0.016666668f;

// The object names matter here: the tests look the bar up as "AllItemsLeft" and by the path
// "Screen/AllItemsLeft", and the potion effects are read through the GameData object.
json barScene() {
  json bar = {{"name", "AllItemsLeft"}, {"components", {{{"type", "UiRect"}}, {{"type", "AllItemsController"}}}}};
  return {{"objects",
           {{{"name", "GameData"}, {"components", {{{"type", "GameData"}}}}},
            {{"name", "Screen"}, {"components", {{{"type", "Canvas"}}}}, {"children", {bar}}}}}};
}

class ItemsTest : public ::testing::Test {
 protected:
  // The save has to be written before the scene loads, so that the bar starts from it. With no
  // argument the save file is left as it is. The step at the end lets the new scene run once
  // before a test looks at it.
  void load(const PersistentData* saved = nullptr) {
    if (saved) savePersistentData(g.saveFile(), *saved);
    level_test::addScene(g.world, "Bar", barScene());
    g.world.loadScene("Bar");
    g.driver.step();
  }
  AllItemsController& bar() { return *AllItemsController::find(g.world); }
  GameData& data() { return *GameData::Data; }
  // Reads the file anew on each call, so a check sees what was really written and not a value
  // still in memory.
  PersistentData onDisk() { return loadPersistentData(g.saveFile()).data; }
  // Dereferences the image directly, so the potion must be in the bar; tests check holds() first
  // where it may be gone.
  float fill(const std::string& name) { return bar().imageOf(name)->fillAmount(); }
  std::vector<std::string> order() {
    std::vector<std::string> names;
    for (auto& [name, image] : bar().Items) names.push_back(name);
    return names;
  }
  eng::Vec3 place(const std::string& name) {
    for (auto& [n, image] : bar().Items)
      if (n == name) return image->localPosition();
    // A place no test expects, so a potion missing from the bar fails the comparison.
    return {-1, -1, -1};
  }

  LevelWorld g;
};

// Each potion's effect while held and after it goes, in the shared variables and the save.
struct EffectCase {
  const char* potion;
  // A function and not a stored number, because the value is read twice: once while the potion is
  // held and once after it is removed.
  std::function<float()> value;
  float held;
  float removed;
};

TEST_F(ItemsTest, EachPotionChangesItsValueWhileHeldAndPutsItBackWhenRemoved) {
  load();
  // SpeedPotion appears twice because the speed is kept in two places, GameData and
  // Variables::Player, and both must follow the potion.
  const EffectCase cases[] = {
      {"HastePotion", [] { return GameData::Data->ShootInterval; }, 0.2f, 0.5f},
      {"SpeedPotion", [] { return GameData::Data->MoveSpeed; }, 4, 3},
      {"SpeedPotion", [] { return P::MoveSpeed; }, 4, 3},
      {"LongShotPotion", [] { return GameData::Data->BubbleDistance; }, 0.65f, 0.4f},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.potion);
    bar().AddItem(c.potion, 1, true);
    EXPECT_EQ(c.value(), c.held);
    ASSERT_TRUE(bar().holds(c.potion));
    EXPECT_EQ(fill(c.potion), 1);
    // Each case removes its potion at the end, so the next one starts with an empty bar and lands
    // in the first place again.
    EXPECT_EQ(place(c.potion), (eng::Vec3{0, 0, 0}));
    ASSERT_TRUE(onDisk().Items.find(c.potion));
    EXPECT_EQ(*onDisk().Items.find(c.potion), 1);
    bar().RemoveItem(c.potion, true);
    EXPECT_EQ(c.value(), c.removed);
    EXPECT_FALSE(bar().holds(c.potion));
    EXPECT_FALSE(onDisk().Items.find(c.potion));
  }
}

TEST_F(ItemsTest, AFullPotionDrainsASixtiethEverySecondIntoTheSaveAndGoesAtTheSixtyFirstTick) {
  load();
  bar().AddItem("SpeedPotion", 1, true);
  float expected = 1;
  int ticks = 0;
  uint64_t lastTickFrame = g.driver.frame();
  while (bar().holds("SpeedPotion") && ticks < 70) {
    float before = fill("SpeedPotion");
    g.driver.step();
    g.driver.step();  // the removal of a spent image ends the frame after its last tick
    // holds() comes first because the fill of a removed potion cannot be read; the removal itself
    // counts as the last tick.
    if (!bar().holds("SpeedPotion") || fill("SpeedPotion") != before) {
      ++ticks;
      uint64_t frames = g.driver.frame() - lastTickFrame;
      // A tick is one second, 60 frames. The loop looks only every second frame, so it may notice
      // a tick late, hence the margin of 2.
      EXPECT_NEAR(double(frames), 60, 2) << "tick " << ticks;
      lastTickFrame = g.driver.frame();
      expected -= kTick;
      if (bar().holds("SpeedPotion")) {
        EXPECT_EQ(fill("SpeedPotion"), expected) << "tick " << ticks;
        EXPECT_EQ(*onDisk().Items.find("SpeedPotion"), expected) << "tick " << ticks;
      }
    }
  }
  EXPECT_EQ(ticks, 61);
  EXPECT_FALSE(onDisk().Items.find("SpeedPotion"));
  EXPECT_EQ(P::MoveSpeed, P::InitialMoveSpeed);
  g.driver.step();
  // The spent image's object must leave the scene too, not just the bar's list.
  EXPECT_EQ(g.world.findPath("Screen/AllItemsLeft")->childCount(), 0u);
}

TEST_F(ItemsTest, PickingUpAHeldPotionFillsItAgainMovesItToTheEndAndRestartsItsTimer) {
  load();
  bar().AddItem("HastePotion", 1, true);
  bar().AddItem("SpeedPotion", 1, true);
  EXPECT_EQ(place("SpeedPotion"), (eng::Vec3{40, 0, 0}));
  // Stopping halfway between two ticks keeps the test clear of a tick's exact frame; the old timer
  // would tick next half a second from here.
  g.driver.stepSeconds(3.5f);
  bar().AddItem("HastePotion", 1, true);
  EXPECT_EQ(order(), (std::vector<std::string>{"SpeedPotion", "HastePotion"}));
  // Closing the gap moves a potion one place left, 40, and also 35 down, while the potion picked
  // up again is placed at height 0.
  EXPECT_EQ(place("SpeedPotion"), (eng::Vec3{0, -35, 0}));
  EXPECT_EQ(place("HastePotion"), (eng::Vec3{40, 0, 0}));
  EXPECT_EQ(fill("HastePotion"), 1);
  EXPECT_EQ(data().ShootInterval, P::FireSpeedWithPotion);
  EXPECT_EQ(*onDisk().Items.find("HastePotion"), 1);
  // Only the new timer runs: one tick a second, from full.
  g.driver.stepSeconds(1.05f);
  // Had the old timer survived, it would have ticked as well within this time and left 1 - 2 *
  // kTick.
  EXPECT_EQ(fill("HastePotion"), 1 - kTick);
}

TEST_F(ItemsTest, RemovingTheFirstOfThreeMovesTheOthersLeftAndDown) {
  load();
  for (const char* p : {"HastePotion", "SpeedPotion", "LongShotPotion"}) bar().AddItem(p, 1, true);
  EXPECT_EQ(place("LongShotPotion"), (eng::Vec3{80, 0, 0}));
  bar().RemoveItem("HastePotion", true);
  EXPECT_EQ(place("SpeedPotion"), (eng::Vec3{0, -35, 0}));
  // Both shift by the same step: from (80, 0) to (40, -35) for the third potion, from (40, 0) to
  // (0, -35) for the second.
  EXPECT_EQ(place("LongShotPotion"), (eng::Vec3{40, -35, 0}));
}

TEST_F(ItemsTest, ASavedHalfPotionShowsHalfFullTakesEffectAndEndsAboutThirtySecondsLater) {
  PersistentData saved;
  saved.Items.set("LongShotPotion", 0.5f);
  load(&saved);
  ASSERT_TRUE(bar().holds("LongShotPotion"));
  EXPECT_EQ(fill("LongShotPotion"), 0.5f);
  EXPECT_EQ(data().BubbleDistance, P::BubbleDistanceWithPotion);
  double start = g.world.time.time;
  ASSERT_TRUE(g.driver.runUntil([&] { return !bar().holds("LongShotPotion"); }, 40));
  // Half a potion is 0.5 / kTick, about 30 ticks of one second; the margin leaves room for one
  // tick more.
  EXPECT_NEAR(g.world.time.time - start, 30, 1.5);
  EXPECT_EQ(data().BubbleDistance, P::InitialBubbleDistance);
}

TEST_F(ItemsTest, ThePotionGoesOnInTheNextSceneWithTheFractionSavedAtItsLastTick) {
  load();
  bar().AddItem("SpeedPotion", 1, true);
  g.driver.stepSeconds(3.5f);
  float saved = *onDisk().Items.find("SpeedPotion");
  // Three ticks fit in 3.5 s. The half second since the third is not in the save, so the next
  // scene shows the fraction as it was at that tick.
  EXPECT_EQ(saved, 1 - kTick - kTick - kTick);
  g.world.loadScene("Bar");
  g.driver.step();
  ASSERT_TRUE(bar().holds("SpeedPotion"));
  EXPECT_EQ(fill("SpeedPotion"), saved);
  EXPECT_EQ(P::MoveSpeed, P::MoveSpeedWithPotion);
}

TEST_F(ItemsTest, AnItemWithoutAnImageTemplateIsNotShownAndChangesNothing) {
  PersistentData saved;
  // A name the bar has no image for, as a save might still hold; it must be passed over without
  // touching the speed loaded beside it.
  saved.Items.set("Banana", 0.5f);
  saved.MoveSpeed = 3;
  load(&saved);
  EXPECT_TRUE(bar().Items.empty());
  EXPECT_EQ(data().MoveSpeed, 3);
}

TEST_F(ItemsTest, CallersFindTheShownBarByNameAllItemsFirst) {
  load();
  eng::Object& other = g.world.createObject("AllItems");
  auto& first = other.add<AllItemsController>();
  EXPECT_EQ(AllItemsController::find(g.world), &first);
  // An inactive bar does not count as shown, so the search falls back to "AllItemsLeft" although
  // "AllItems" still exists.
  other.setActive(false);
  EXPECT_EQ(AllItemsController::find(g.world), g.world.find("AllItemsLeft")->get<AllItemsController>());
}

}  // namespace
