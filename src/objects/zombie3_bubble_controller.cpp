/*
 * Makes a RewardTableFor lookup under the key "Zombie3" on each call.
 */
#include "objects/zombie3_bubble_controller.h"

std::optional<Reward> Zombie3BubbleController::GetReward() { return RewardTableFor("Zombie3"); }
