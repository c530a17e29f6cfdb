// What the two hopping kinds share: every 3 seconds the enemy hops (up at 2.5 units a
// second), runs at double speed, and a moment later ("ResetMoveSpped") at its own speed
// again. A turn in between only changes the sign; the halving brings the size back.
#pragma once

#include "objects/i_enemy_controller.h"

namespace hopping_enemy {

constexpr float kHopInterval = 3;   // seconds from one hop to the next
constexpr float kHopSpeed = 2.5f;   // upward speed of the hop

// Counts `interval` down by one physics step; when it runs out, hops: double speed, the
// upward push, the "Attacking" flag, and "ResetMoveSpped" scheduled after `doubleFor`.
void Step(IEnemyController& enemy, float& interval, float doubleFor);

}  // namespace hopping_enemy
