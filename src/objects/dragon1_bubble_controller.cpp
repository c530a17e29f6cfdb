/*
 * Returns its own copy of the rewards in the Dragon1 row.
 */
#include "objects/dragon1_bubble_controller.h"

std::optional<Reward> Dragon1BubbleController::GetReward() { return RewardTableFor("Dragon1"); }
