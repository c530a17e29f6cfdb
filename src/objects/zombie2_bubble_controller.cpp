/*
 * Makes a RewardTableFor lookup under the key "Zombie2" on each call.
 */
#include "objects/zombie2_bubble_controller.h"

std::optional<Reward> Zombie2BubbleController::GetReward() { return RewardTableFor("Zombie2"); }
