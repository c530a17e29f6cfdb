/*
 * Answers from the kinds-table row given at construction: the rewards to carry, and whether a
 * released enemy glides home. Without a row it does neither.
 */
#include "objects/enemy_kind_bubble_controller.h"

#include "objects/dragon_enemy_controllers.h"
#include "objects/enemy_parent_controller.h"

std::optional<Reward> EnemyKindBubbleController::GetReward() {
  if (!kind_) return std::nullopt;
  return kind_->reward;
}

void EnemyKindBubbleController::onRelease() {
  if (!kind_ || kind_->release != ReleaseMove::BackToStart) return;
  if (EnemyParentController* enemy = enemyParent()) SendDragonBack(&enemy->object());
}
