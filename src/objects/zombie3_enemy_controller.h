// The rock-throwing zombie: walks like any enemy and lobs a rock every 3 seconds, the
// first about 2.35 s after it starts, to the side it walks.
#pragma once

#include "objects/i_enemy_controller.h"

class Zombie3EnemyController : public IEnemyController {
 public:
  static constexpr const char* kRockTemplate = "Prefabs/Objects/Rock";
  bool EnableShooting = true;  // the countdown runs only while true

  void ShootRock();  // delayed call, 0.35 s into the attack

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    IEnemyController::describe(c);
    c.spawns({kRockTemplate});
    c.field("EnableShooting", &C::EnableShooting, "the zombie counts down to its next rock");
    c.op("ShootRock", &C::ShootRock);
  }

 protected:
  void onPhysicsStep() override;

 private:
  float AttackInterval = 2;
};
