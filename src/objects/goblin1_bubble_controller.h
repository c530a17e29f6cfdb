// The bubble that holds a trapped Goblin1, with the Goblin1 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Goblin1BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
