// The knife-throwing barbarian (a boss): every 3 seconds, as soon as the Hero is within 5
// units, it charges (walks on if it stood, at double speed, with a hop) and throws two
// knives, 0.1 s and 0.5 s into the charge; 1.3 s in, its speed is back to normal.
#pragma once

#include "objects/i_enemy_controller.h"

class Barbarian3EnemyController : public IEnemyController {
 public:
  static constexpr const char* kKnifeTemplate = "Prefabs/Objects/Knife";
  bool EnableAttacking = true;  // the countdown runs only while true

  // Delayed calls of the charge.
  void ShootWeapon();
  void ResetMoveSpped();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    IEnemyController::describe(c);
    c.spawns({kKnifeTemplate});
    c.field("EnableAttacking", &C::EnableAttacking, "the barbarian counts down to its next charge");
    c.op("ShootWeapon", &C::ShootWeapon);
    c.op("ResetMoveSpped", &C::ResetMoveSpped);
  }

 protected:
  void onPhysicsStep() override;

 private:
  bool HeroWithinReach() const;
  void Charge();

  float AttackInterval = 3;
};
