/*
 * Answers each request for a reward through the lookup for "Barbarian1".
 */
#include "objects/barbarian1_bubble_controller.h"

std::optional<Reward> Barbarian1BubbleController::GetReward() { return RewardTableFor("Barbarian1"); }
