#include "objects/enemy_kind_bubble_controller.h"

std::optional<Reward> EnemyKindBubbleController::GetReward() {
  if (!kind_) return std::nullopt;
  return kind_->reward;
}
