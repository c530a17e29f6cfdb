/*
 * Takes a copy of the Dragon2 row's rewards on each call.
 */
#include "objects/dragon2_bubble_controller.h"

std::optional<Reward> Dragon2BubbleController::GetReward() { return RewardTableFor("Dragon2"); }
