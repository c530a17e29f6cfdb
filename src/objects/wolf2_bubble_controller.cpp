/*
 * Makes a RewardTableFor lookup under the key "Wolf2" on each call.
 */
#include "objects/wolf2_bubble_controller.h"

std::optional<Reward> Wolf2BubbleController::GetReward() { return RewardTableFor("Wolf2"); }
