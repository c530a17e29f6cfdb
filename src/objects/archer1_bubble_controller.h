// The bubble that holds a trapped Archer1, with the Archer1 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Archer1BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
