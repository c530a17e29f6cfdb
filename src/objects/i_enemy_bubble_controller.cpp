/*
 * Flags the bubble as an enemy's after the base set-up, and on popping hands over to the enemy's
 * parent.
 */
#include "objects/i_enemy_bubble_controller.h"

#include "objects/enemy_parent_controller.h"

void IEnemyBubbleController::onCreate() {
  IBubbleController::onCreate();
  isEnemyBubble = true;
}

void IEnemyBubbleController::onPopBubble() {
  if (EnemyParentController* enemy = enemyParent()) enemy->SetRotatingActive();
}
