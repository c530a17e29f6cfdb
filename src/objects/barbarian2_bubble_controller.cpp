/*
 * Answers each request for a reward through the lookup for "Barbarian2".
 */
#include "objects/barbarian2_bubble_controller.h"

std::optional<Reward> Barbarian2BubbleController::GetReward() { return RewardTableFor("Barbarian2"); }
