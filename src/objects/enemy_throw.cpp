/*
 * Starts a timed throw and, when the delayed call comes, creates the projectile at the thrower's
 * depth.
 */
#include "objects/enemy_throw.h"

#include "platform/world.h"

namespace enemy_throw {

void WindUp(IEnemyController& thrower, const char* op, float windUp, float& interval) {
  if (eng::Animator* animator = thrower.am.get()) animator->setTrigger("Attacking");
  thrower.invoke(op, windUp);
  // Restarted as the wind-up begins, so the wind-up is part of the 3 seconds between attacks.
  interval = kAttackReset;
}

eng::Object* Throw(IEnemyController& thrower, std::string_view templatePath, eng::Vec2 offset) {
  eng::Object& self = thrower.object();
  if (!self.activeInHierarchy()) return nullptr;
  eng::Vec3 at = self.position();
  return &thrower.world().instantiate(templatePath, {at.x + offset.x, at.y + offset.y, at.z});
}

}  // namespace enemy_throw
