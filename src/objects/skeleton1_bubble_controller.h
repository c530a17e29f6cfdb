// The bubble that holds a trapped Skeleton1, with the Skeleton1 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Skeleton1BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
