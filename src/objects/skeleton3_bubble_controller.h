// The bubble that holds a trapped Skeleton3, with the Skeleton3 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Skeleton3BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
