// The bubble that holds a trapped Zombie1, with the Zombie1 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Zombie1BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
