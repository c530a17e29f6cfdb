// The bubble that holds a trapped Wolf1, with the Wolf1 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Wolf1BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
