/*
 * Makes a RewardTableFor lookup under the key "Viking1" on each call.
 */
#include "objects/viking1_bubble_controller.h"

std::optional<Reward> Viking1BubbleController::GetReward() { return RewardTableFor("Viking1"); }
