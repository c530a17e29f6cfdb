// The bubble that holds a trapped Dragon2, with the Dragon2 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Dragon2BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
