/*
 * Makes a RewardTableFor lookup under the key "Skeleton1" on each call.
 */
#include "objects/skeleton1_bubble_controller.h"

std::optional<Reward> Skeleton1BubbleController::GetReward() { return RewardTableFor("Skeleton1"); }
