/*
 * Makes a RewardTableFor lookup under the key "Wizard2" on each call.
 */
#include "objects/wizard2_bubble_controller.h"

std::optional<Reward> Wizard2BubbleController::GetReward() { return RewardTableFor("Wizard2"); }
