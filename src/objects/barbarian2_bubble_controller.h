// The bubble that holds a trapped Barbarian2, with the Barbarian2 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Barbarian2BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
