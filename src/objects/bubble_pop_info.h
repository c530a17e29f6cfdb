// The counts of one popped chain of bubbles, handed back by IBubbleController::PopBubble.
// The Hero counts defeated enemies and gives chain coins from them.
#pragma once

#include <cstdint>

struct BubblePopInfo {
  int32_t bubblesPopedCount = 0;       // bubbles popped, the first one included
  int32_t bubblesPopedScore = 0;       // sum of their points
  int32_t enemyBubblesPopedCount = 0;  // bubbles among them that held an enemy
  int32_t enemyBubblesWithRewardsPopedCount = 0;  // ... whose enemy gives rewards

  // The score with a bonus for chains of two or more: count * 0.5 / 10 * score, in single
  // precision, rounded half to even.
  int32_t totalPoints() const;
};
