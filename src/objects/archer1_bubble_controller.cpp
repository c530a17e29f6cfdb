/*
 * Answers each request for a reward through the lookup for "Archer1".
 */
#include "objects/archer1_bubble_controller.h"

std::optional<Reward> Archer1BubbleController::GetReward() { return RewardTableFor("Archer1"); }
