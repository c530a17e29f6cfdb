/*
 * Picks the reward from the table registered under the name Ogre1.
 */
#include "objects/ogre1_bubble_controller.h"

std::optional<Reward> Ogre1BubbleController::GetReward() { return RewardTableFor("Ogre1"); }
