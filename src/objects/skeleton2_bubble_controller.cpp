/*
 * Makes a RewardTableFor lookup under the key "Skeleton2" on each call.
 */
#include "objects/skeleton2_bubble_controller.h"

std::optional<Reward> Skeleton2BubbleController::GetReward() { return RewardTableFor("Skeleton2"); }
