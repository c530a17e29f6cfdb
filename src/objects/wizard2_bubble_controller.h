// The bubble that holds a trapped Wizard2, with the Wizard2 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Wizard2BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
