// The bubble that holds a trapped Wolf2, with the Wolf2 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Wolf2BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
