// The bubble that holds a trapped Skeleton2, with the Skeleton2 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Skeleton2BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
