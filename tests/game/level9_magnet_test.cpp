// Level9's enemy-bubble magnet: the enemies it can draw in within a bubble's life (those
// within ten units of it: the three on the high platform, those on the ground beneath and
// those on the right platform), trapped where they stand, all float to it and gather into
// one chain that a single touch pops. None stays pressed on the high platform's top.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/bubble_pop_info.h"
#include "objects/enemy_parent_controller.h"
#include "objects/i_bubble_controller.h"
#include "platform/object.h"
#include "platform/world.h"
#include "support/game_world.h"

namespace {

constexpr float kDrawnInFrom = 10;       // units: 1.1 units a second for most of a bubble's 20 s
constexpr float kHighPlatformTop = 2.96f;  // the high platform's enemies stand above it

TEST(Level9Magnet, TheEnemiesAroundItFloatToItFromEveryFloorAndOneTouchPopsThemAll) {
  testing_support::GameWorld g;
  g.load("Level9");
  g.driver.step();
  eng::Vec3 magnet = g.world.find("EnemyBubbleMagnet")->position();
  std::vector<eng::Ref<eng::Object>> bubbles;
  int fromHighPlatform = 0;
  for (eng::Object* e : g.world.findAllWithTag("EnemyParent")) {
    eng::Vec3 at = e->find("Enemy")->position();
    if (std::fabs(at.x - magnet.x) > kDrawnInFrom) continue;
    fromHighPlatform += at.y > kHighPlatformTop;
    e->get<EnemyParentController>()->SetBubbleActive();
    bubbles.push_back(e->find("Bubble/Body"));
  }
  ASSERT_EQ(fromHighPlatform, 3);
  ASSERT_GE(bubbles.size(), 6u);
  g.driver.stepSeconds(12);
  for (auto& b : bubbles) ASSERT_TRUE(b) << "still trapped";
  BubblePopInfo popped = bubbles.front()->get<IBubbleController>()->PopBubble(true);
  EXPECT_EQ(popped.enemyBubblesPopedCount, int(bubbles.size())) << "one chain at the magnet";
}

}  // namespace
