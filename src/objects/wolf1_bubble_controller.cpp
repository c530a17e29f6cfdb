/*
 * Makes a RewardTableFor lookup under the key "Wolf1" on each call.
 */
#include "objects/wolf1_bubble_controller.h"

std::optional<Reward> Wolf1BubbleController::GetReward() { return RewardTableFor("Wolf1"); }
