/*
 * Looks up the trapped goblin's rewards under the name "Goblin1".
 */
#include "objects/goblin1_bubble_controller.h"

std::optional<Reward> Goblin1BubbleController::GetReward() { return RewardTableFor("Goblin1"); }
