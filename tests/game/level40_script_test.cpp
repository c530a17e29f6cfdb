// Level 40, the game's end, played on the real level: once its one enemy is defeated the
// Hero walks on beyond the right wall to the princess; there the controls go, hearts rise,
// the level's coins are recorded if it has no entry yet, and both walk off the screen into
// the end scene. A speed potion's effect does not outlive it.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/world.h"
#include "shared/game_data.h"
#include "shared/persistent_data.h"
#include "shared/variables.h"
#include "support/game_world.h"

namespace {

constexpr int kLevel = 40;
constexpr float kPastTheWall = 41;  // on the ground inside the level, beside its right wall

class Level40Script : public testing::Test {
 protected:
  // Starts the level on a save holding `saved`, and gives the Hero to the player.
  void start(const PersistentData& saved = {}) {
    savePersistentData(g.dataPath / GameData::kFileName, saved);
    g.load("Level40");
    ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 10));
  }
  eng::Object& hero() { return *g.world.find("Player"); }
  // The Hero put on the ground at x, then walking right until `done` or `seconds` pass.
  bool walkRightFrom(float x, float seconds, const std::function<bool()>& done) {
    hero().setPosition(eng::Vec3{x, hero().position().y, 0});
    g.driver.hold(eng::Key::D, seconds);
    return g.driver.runUntil(done, seconds);
  }
  void defeatTheEnemy() {
    Variables::Levels::LevelEnemies[kLevel] = 0;
    g.driver.step();
  }
  bool hearts() { return g.world.find("Heart(Clone)") != nullptr || g.world.find("Heart") != nullptr; }
  PersistentData onDisk() { return loadPersistentData(g.dataFile(GameData::kFileName)).data; }

  testing_support::GameWorld g;
};

TEST_F(Level40Script, NothingEndsWhileItsEnemyStands) {
  start();
  hero().setPosition(eng::Vec3{50, hero().position().y, 0});  // as far as a Hero could be
  g.driver.stepSeconds(8);
  EXPECT_EQ(g.world.sceneName(), "Level40");
  EXPECT_TRUE(Variables::Player::ControlsEnabled);
  EXPECT_TRUE(Variables::Player::ActionsEnabled);
  EXPECT_FALSE(Variables::Levels::IsLevelComplete);
  EXPECT_FALSE(hearts());
}

TEST_F(Level40Script, AfterItsEnemyTheHeroMeetsThePrincessAndTheEndFadesIn) {
  start();
  defeatTheEnemy();
  EXPECT_TRUE(g.world.find("ArrowRight")) << "the way out shows";
  ASSERT_TRUE(walkRightFrom(kPastTheWall, 5, [&] { return !Variables::Player::ControlsEnabled; }));
  EXPECT_TRUE(Variables::Levels::IsLevelComplete);
  EXPECT_GT(hero().position().x, 42);
  ASSERT_TRUE(g.driver.runUntil([&] { return hearts(); }, 1)) << "hearts rise over her";
  ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::MovePlayerRight; }, 3)) << "they walk off";
  EXPECT_FALSE(g.world.find("ArrowRight"));
  EXPECT_FALSE(Variables::Player::ActionsEnabled);
  ASSERT_TRUE(g.driver.runUntil([&] { return g.world.sceneName() == "End"; }, 15));
}

struct CoinsCase {
  const char* name;
  std::optional<int> recorded;  // the level's entry before this finish
  int purse;
  int expected;
};

void PrintTo(const CoinsCase& c, std::ostream* os) { *os << c.name; }

class Level40Coins : public Level40Script, public testing::WithParamInterface<CoinsCase> {};

TEST_P(Level40Coins, AreRecordedOnlyWhenTheLevelHasNoEntry) {
  PersistentData saved;
  if (GetParam().recorded) saved.LevelsCompletedWithCoins.set(kLevel, *GetParam().recorded);
  start(saved);
  defeatTheEnemy();
  Variables::Coins::TotalCoins = GetParam().purse;
  ASSERT_TRUE(walkRightFrom(kPastTheWall, 5, [&] { return !Variables::Player::ControlsEnabled; }));
  g.driver.step();
  const eng::Decimal* entry = onDisk().LevelsCompletedWithCoins.find(kLevel);
  ASSERT_TRUE(entry);
  EXPECT_EQ(*entry, eng::Decimal(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Level40, Level40Coins,
                         testing::Values(CoinsCase{"FirstFinish", std::nullopt, 12, 12},
                                         CoinsCase{"ReplayKeepsTheFirstTotal", 7, 12, 7}),
                         [](const testing::TestParamInfo<CoinsCase>& c) { return std::string(c.param.name); });

TEST_F(Level40Script, ASpeedPotionDoesNotOutliveTheEnd) {
  PersistentData saved;
  saved.MoveSpeed = Variables::Player::MoveSpeedWithPotion;
  start(saved);
  ASSERT_FLOAT_EQ(Variables::Player::MoveSpeed, Variables::Player::MoveSpeedWithPotion);
  defeatTheEnemy();
  ASSERT_TRUE(walkRightFrom(kPastTheWall, 5, [&] { return !Variables::Player::ControlsEnabled; }));
  ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::MovePlayerRight; }, 3));
  EXPECT_FLOAT_EQ(GameData::Data->MoveSpeed, Variables::Player::InitialMoveSpeed);
  EXPECT_FLOAT_EQ(onDisk().MoveSpeed, Variables::Player::InitialMoveSpeed) << "and saved";
}

}  // namespace
