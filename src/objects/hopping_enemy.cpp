/*
 * Counts down in physics steps and starts a hop at zero.
 */
#include "objects/hopping_enemy.h"

#include "platform/world.h"

namespace hopping_enemy {

void Step(IEnemyController& enemy, float& interval, float doubleFor) {
  interval -= enemy.world().time.fixedDeltaTime;
  if (interval > 0) return;
  // A doubleFor longer than the 3-second interval would double the speed again before it is
  // halved.
  enemy.MoveSpeed *= 2;
  if (eng::Body* body = enemy.rb.get()) body->setVelocity({body->velocity().x, kHopSpeed});
  interval = kHopInterval;
  if (eng::Animator* animator = enemy.am.get()) animator->setBool("Attacking", true);
  enemy.invoke("ResetMoveSpped", doubleFor);
}

}  // namespace hopping_enemy
