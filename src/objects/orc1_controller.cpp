/*
 * Runs the shared hop step while attacking is enabled; halving the speed afterwards keeps its
 * current sign.
 */
#include "objects/orc1_controller.h"

#include "objects/hopping_enemy.h"

namespace {
constexpr float kDoubleSpeedFor = 1.3f;
}

void Orc1Controller::onPhysicsStep() {
  if (EnableAttacking) hopping_enemy::Step(*this, AttackInterval, kDoubleSpeedFor);
}

void Orc1Controller::ResetMoveSpped() { MoveSpeed /= 2; }
