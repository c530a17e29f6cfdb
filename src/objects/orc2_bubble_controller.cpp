/*
 * Picks the reward from the table registered under the name Orc2.
 */
#include "objects/orc2_bubble_controller.h"

std::optional<Reward> Orc2BubbleController::GetReward() { return RewardTableFor("Orc2"); }
