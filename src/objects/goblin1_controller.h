// The goblin: walks like any enemy and, every 3 seconds once it stands on the ground,
// throws its blade to the side it walks, 0.45 s after the throw begins.
#pragma once

#include "objects/i_enemy_controller.h"

class Goblin1Controller : public IEnemyController {
 public:
  static constexpr const char* kWeaponTemplate = "Prefabs/Objects/Weapon";
  bool EnableAttacking = true;  // the countdown runs only while true

  void ShootWeapon();  // delayed call, 0.45 s into the throw

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    IEnemyController::describe(c);
    c.spawns({kWeaponTemplate});
    c.field("EnableAttacking", &C::EnableAttacking, "the goblin counts down to its next throw");
    c.op("ShootWeapon", &C::ShootWeapon);
  }

 protected:
  void onUpdate() override;

 private:
  float AttackInterval = 3;
};
