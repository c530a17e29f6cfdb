// The hopping wolf: where the scene turns its hops on, every 3 seconds it hops and runs at
// double speed for a tenth of a second; by default it only walks.
#pragma once

#include "objects/i_enemy_controller.h"

class Wolf1Controller : public IEnemyController {
 public:
  bool EnableJumbing = false;  // the hop countdown runs only while true

  void ResetMoveSpped();  // delayed call: back to its own speed

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    IEnemyController::describe(c);
    c.field("EnableJumbing", &C::EnableJumbing, "the wolf hops every 3 seconds (off by default)");
    c.op("ResetMoveSpped", &C::ResetMoveSpped);
  }

 protected:
  void onPhysicsStep() override;

 private:
  float AttackInterval = 3;  // seconds until the next hop
};
