// The bubble that holds a trapped Barbarian3, with the Barbarian3 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Barbarian3BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
