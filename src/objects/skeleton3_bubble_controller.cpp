/*
 * Makes a RewardTableFor lookup under the key "Skeleton3" on each call.
 */
#include "objects/skeleton3_bubble_controller.h"

std::optional<Reward> Skeleton3BubbleController::GetReward() { return RewardTableFor("Skeleton3"); }
