// The bubble that holds a trapped Barbarian1, with the Barbarian1 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Barbarian1BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
