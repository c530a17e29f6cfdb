/*
 * Makes a RewardTableFor lookup under the key "Zombie1" on each call.
 */
#include "objects/zombie1_bubble_controller.h"

std::optional<Reward> Zombie1BubbleController::GetReward() { return RewardTableFor("Zombie1"); }
