/*
 * Answers each request for a reward through the lookup for "Barbarian3".
 */
#include "objects/barbarian3_bubble_controller.h"

std::optional<Reward> Barbarian3BubbleController::GetReward() { return RewardTableFor("Barbarian3"); }
