// What the shooting enemies share: the attack countdown and the throw, which creates the
// projectile from its template next to the thrower and tells it who threw it. A throw
// made by a delayed call while the enemy is hidden (trapped during its wind-up) makes
// nothing.
#pragma once

#include <string_view>

#include "objects/i_enemy_controller.h"
#include "platform/object.h"
#include "platform/physics/body.h"

namespace enemy_throw {

// Seconds from one attack to the next, once the first one has come.
constexpr float kAttackReset = 3;

// Subtracts `seconds` from `interval`; true once it has reached 0 or below.
inline bool CountDown(float& interval, float seconds) {
  interval -= seconds;
  return interval <= 0;
}

// The wind-up of a throw on a timer: the attack animation starts, the throwing operation
// `op` is called by name `windUp` seconds later, and the countdown starts again.
void WindUp(IEnemyController& thrower, const char* op, float windUp, float& interval);

// -1 when the thrower moves left, +1 otherwise (standing included, and without a body).
inline float SideOfVelocity(const IEnemyController& thrower) { return thrower.HorizontalVelocity() < 0 ? -1.0f : 1.0f; }

// The projectile made from `templatePath` at the thrower's position plus `offset`, with no
// rotation, and its component P; nullptr when the thrower is not shown.
eng::Object* Throw(IEnemyController& thrower, std::string_view templatePath, eng::Vec2 offset);

template <class P>
P* ThrowProjectile(IEnemyController& thrower, std::string_view templatePath, eng::Vec2 offset) {
  eng::Object* projectile = Throw(thrower, templatePath, offset);
  return projectile ? projectile->get<P>() : nullptr;
}

}  // namespace enemy_throw
