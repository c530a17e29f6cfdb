// The bubble that holds a trapped Ogre1, with the Ogre1 table of rewards.
#pragma once

#include "objects/i_enemy_bubble_controller.h"

class Ogre1BubbleController : public IEnemyBubbleController {
 public:
  std::optional<Reward> GetReward() override;
};
