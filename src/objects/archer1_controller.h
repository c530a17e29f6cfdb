// The archer: walks (or stands) like any enemy and shoots an arrow every 3 seconds, the
// first about 2.45 s after it starts, to the side its sprite faces (flipped: left).
#pragma once

#include "objects/i_enemy_controller.h"

class Archer1Controller : public IEnemyController {
 public:
  static constexpr const char* kArrowTemplate = "Prefabs/Objects/Arrow";

  bool EnableShooting = true;  // the countdown runs only while true

  void ShootArrow();  // delayed call, 0.45 s into the attack

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    IEnemyController::describe(c);
    c.field("EnableShooting", &C::EnableShooting, "the archer counts down to its next arrow");
    c.op("ShootArrow", &C::ShootArrow);
    c.spawns({kArrowTemplate});
  }

 protected:
  void onPhysicsStep() override;

 private:
  float AttackInterval = 2;  // seconds left until the next attack
};
