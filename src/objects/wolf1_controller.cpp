/*
 * Passes physics steps to the shared hopping code while EnableJumbing is set.
 */
#include "objects/wolf1_controller.h"

#include "objects/hopping_enemy.h"

namespace {
constexpr float kDoubleSpeedFor = 0.1f;
}

void Wolf1Controller::onPhysicsStep() {
  if (EnableJumbing) hopping_enemy::Step(*this, AttackInterval, kDoubleSpeedFor);
}

// Halves the current speed, so one call undoes one doubling.
void Wolf1Controller::ResetMoveSpped() { MoveSpeed /= 2; }
