// The bubble that holds a trapped Viking1, with the Viking1 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Viking1BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
