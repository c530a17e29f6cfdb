// A saved game that is damaged, edited or cannot be written, met by the game as a player
// meets it: the game goes on, says what happened where it matters, and loses nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/object.h"
#include "shared/game_data.h"
#include "shared/variables.h"
#include "support/game_world.h"

namespace {

using testing_support::GameWorld;

TEST(SaveFaults, OutOfRangeValuesAndUnknownItemsArePlayedAsANewGamesValues) {
  GameWorld g;
  PersistentData damaged;
  damaged.IsIntroDisplayed = true;
  damaged.ShootInterval = std::numeric_limits<float>::infinity();
  damaged.MoveSpeed = std::numeric_limits<float>::quiet_NaN();
  damaged.BubbleDistance = -1e30F;
  damaged.Items.set("../../scenes/Menu", 1);
  damaged.Items.set("Prefabs:Items", 1);
  damaged.Items.set("SpeedPotion", 1);
  damaged.Lives = 1;
  savePersistentData(g.dataFile(GameData::kFileName), damaged);

  g.load("Level1");
  ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 10)) << "the walk-in ends";
  eng::Object* hero = g.world.find("Player");
  ASSERT_NE(hero, nullptr);
  const float startX = hero->position().x;
  g.driver.hold(eng::Key::D, 0.5F);
  g.driver.press(eng::Key::E);
  g.driver.stepSeconds(1.5F);

  EXPECT_EQ(g.world.sceneName(), "Level1") << "the level goes on";
  hero = g.world.find("Player");
  ASSERT_NE(hero, nullptr);
  EXPECT_TRUE(std::isfinite(hero->position().x));
  EXPECT_GT(hero->position().x, startX + 0.5F) << "the Hero walks";
  const PersistentData onDisk = loadPersistentData(g.dataFile(GameData::kFileName)).data;
  EXPECT_EQ(onDisk.ShootInterval, 0.5F);
  EXPECT_EQ(onDisk.MoveSpeed, 4.0F) << "the speed potion kept its effect";
  EXPECT_EQ(onDisk.BubbleDistance, 0.4F) << "the first bubble repaired its range";
  EXPECT_EQ(onDisk.Items.size(), 1U);
  EXPECT_TRUE(onDisk.Items.contains("SpeedPotion"));
}

}  // namespace
