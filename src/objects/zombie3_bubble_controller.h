// The bubble that holds a trapped Zombie3, with the Zombie3 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Zombie3BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
