/*
 * Looks up the Dracula1 row and returns a copy of its rewards.
 */
#include "objects/dracula1_bubble_controller.h"

std::optional<Reward> Dracula1BubbleController::GetReward() { return RewardTableFor("Dracula1"); }
