// The bubble that holds a trapped enemy of one kind, with that kind's reward table. One
// class behind every per-kind bubble name ("Zombie1BubbleController", ...): each name is
// registered with its row of the kinds table.
#pragma once

#include "objects/enemy_kinds.h"
#include "objects/i_enemy_bubble_controller.h"

class EnemyKindBubbleController : public IEnemyBubbleController {
 public:
  explicit EnemyKindBubbleController(const EnemyKind* kind = nullptr) : kind_(kind) {}
  std::optional<Reward> GetReward() override;
  // A dragon let go by its expired bubble glides back to where it started.
  void onRelease() override;
  const EnemyKind* kind() const { return kind_; }

 private:
  const EnemyKind* kind_;  // a row of the static kinds table, never a scene object
};
