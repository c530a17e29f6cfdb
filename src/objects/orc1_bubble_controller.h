// The bubble that holds a trapped Orc1, with the Orc1 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Orc1BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
