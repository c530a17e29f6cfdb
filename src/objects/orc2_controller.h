// The shielded orc: it keeps walking while it swings (an attack every 0.7 seconds, which
// throws nothing), and its shield throws back a small bubble that comes at its front; only
// a bubble from behind traps it.
#pragma once

#include "objects/i_enemy_controller.h"

class Orc2Controller : public IEnemyController {
 public:
  bool EnableAttacking = true;  // the attack countdown runs only while true

  // The shield: a bubble from the side it faces is thrown back, one from behind traps it.
  void ListenSmallBubbleCollision(const eng::Contact& collision) override;

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    IEnemyController::describe(c);
    c.field("EnableAttacking", &C::EnableAttacking, "the orc swings every 0.7 seconds");
  }

 protected:
  // The walk without the pause for the attack clip, and without onUpdate.
  void onFrame() override;
  void onPhysicsStep() override;

 private:
  float AttackInterval = 0.7f;  // seconds until the next swing
};
