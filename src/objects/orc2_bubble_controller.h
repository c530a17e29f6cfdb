// The bubble that holds a trapped Orc2, with the Orc2 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Orc2BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
