// The hopping orc: every 3 seconds it hops and runs at double speed for 1.3 seconds.
#pragma once

#include "objects/i_enemy_controller.h"

class Orc1Controller : public IEnemyController {
 public:
  bool EnableAttacking = true;  // the hop countdown runs only while true

  void ResetMoveSpped();  // delayed call: back to its own speed

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    IEnemyController::describe(c);
    c.field("EnableAttacking", &C::EnableAttacking, "the orc counts down to its next hop");
    c.op("ResetMoveSpped", &C::ResetMoveSpped);
  }

 protected:
  void onPhysicsStep() override;

 private:
  float AttackInterval = 3;  // seconds until the next hop
};
