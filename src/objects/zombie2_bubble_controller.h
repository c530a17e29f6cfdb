// The bubble that holds a trapped Zombie2, with the Zombie2 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Zombie2BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
