// The road of one enemy with the real Hero: a fired bubble traps the walking zombie, the
// Hero walks into the bubble, the knocked-out zombie lands and dies, and the Hero walks
// over what it threw out.
#include <gtest/gtest.h>

#include "game/bubble_test_scene.h"
#include "objects/player_controller.h"
#include "shared/variables.h"

namespace {

using namespace bubble_test;

constexpr int kLevel = 5;

TEST(EnemyRoad, FromShotToCoin) {
  json hero = {{"template", "Prefabs/Characters/Player"}, {"set", {{"Player", {{"position", {-4, kStandingY}}}}}}};
  BubbleScene s({hero, instance("Prefabs/Characters/Zombie1", {-1.5f, kStandingY})}, 7);
  Variables::Levels::CurrentLevel = kLevel;
  int enemies = Variables::Levels::LevelEnemies[kLevel];
  Variables::Player::ControlsEnabled = true;
  Variables::Player::ActionsEnabled = true;
  eng::Object& player = *s.world().find("Player");
  auto& controller = *player.get<PlayerController>();
  eng::Ref<eng::Object> zombie = &s.object("Zombie1");

  s.frames(2);
  controller.FireBubble();
  ASSERT_TRUE(s.runUntil([&] { return zombie->find("Bubble")->activeSelf(); }, 2)) << "the shot traps the zombie";

  auto walkUntil = [&](const std::function<bool()>& done, float seconds) {
    return s.runUntil([&] {
      if (done()) return true;
      controller.MoveRight();
      return false;
    }, seconds);
  };
  ASSERT_TRUE(walkUntil([&] { return Variables::Levels::LevelEnemies[kLevel] == enemies - 1; }, 3))
      << "walking into the bubble pops it and counts the enemy";
  EXPECT_TRUE(zombie->find("Rotating")->activeSelf());
  EXPECT_TRUE(player.activeSelf()) << "the knocked-out zombie does not harm the Hero";

  ASSERT_TRUE(s.runUntil([&] { return !zombie; }, 5)) << "knocked out, at rest, dead, removed";
  size_t thrown = s.roots("BronzeCoin(Clone)").size() + s.roots("SilverCoin(Clone)").size();
  EXPECT_GE(thrown, 3u);
  EXPECT_TRUE(walkUntil([&] { return Variables::Coins::TotalCoins > eng::Decimal(); }, 4)) << "the Hero picks them up";
  EXPECT_TRUE(player.activeSelf());
}

}  // namespace
