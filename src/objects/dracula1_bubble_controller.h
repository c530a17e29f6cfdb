// The bubble that holds a trapped Dracula1, with the Dracula1 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Dracula1BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
