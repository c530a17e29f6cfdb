// The bubble that holds a trapped Dragon1, with the Dragon1 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Dragon1BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
