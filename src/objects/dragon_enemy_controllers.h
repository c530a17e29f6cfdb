// The two dragons. Each walks like any enemy and breathes fire every 3 seconds, the first
// about 2.45 s after it starts; released from an expired bubble, it glides back to where
// it stood on its first frame (0.5 units a second, shooting on) and stops within half a
// unit of it.
//   Dragon1EnemyController  one flame, 1 unit to the side it walks.
//   Dragon2EnemyController  the last boss: three flames 2.5 units to its left, thrown
//                           ever farther.
#pragma once

#include "objects/i_enemy_controller.h"
#include "platform/math.h"
#include "platform/object.h"

class DragonEnemyController : public IEnemyController {
 public:
  bool EnableShooting = true;                   // the countdown runs only while true
  bool EnableMoveTowardsStartingPoint = false;  // while true the dragon glides back

  virtual void Shoot() = 0;  // delayed call, 0.45 s into the attack
  void MoveTowardsStartingPoint();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    IEnemyController::describe(c);
    c.field("EnableShooting", &C::EnableShooting, "the dragon counts down to its next fire");
    c.field("EnableMoveTowardsStartingPoint", &C::EnableMoveTowardsStartingPoint,
            "the dragon glides back to where it started");
    c.op("Shoot", &C::Shoot);
    c.spawns({C::kFlameTemplate});  // each dragon names the flame it breathes
  }

 protected:
  void onStart() override;
  void onPhysicsStep() override;

 private:
  float AttackInterval = 2;
  eng::Vec3 StartingPoint;
};

class Dragon1EnemyController : public DragonEnemyController {
 public:
  static constexpr const char* kFlameTemplate = "Prefabs/Objects/Flame1";
  void Shoot() override;
};

class Dragon2EnemyController : public DragonEnemyController {
 public:
  static constexpr const char* kFlameTemplate = "Prefabs/Objects/Flame2";
  void Shoot() override;
};

// A dragon released from its bubble: its own behaviour, on the enemy's "Enemy" child,
// glides back to its starting point. `enemyRoot` is the enemy parent object.
void SendDragonBack(eng::Object* enemyRoot);
