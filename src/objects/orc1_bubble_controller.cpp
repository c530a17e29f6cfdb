/*
 * Picks the reward from the table registered under the name Orc1.
 */
#include "objects/orc1_bubble_controller.h"

std::optional<Reward> Orc1BubbleController::GetReward() { return RewardTableFor("Orc1"); }
