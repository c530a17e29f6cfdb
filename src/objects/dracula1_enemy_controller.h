// The vampire: it stands until the Hero first comes within 10 units, then walks for good
// and jumps (up at 7 units a second) every 3 seconds; landing on a platform ends the jump.
#pragma once

#include "objects/i_enemy_controller.h"

class Dracula1EnemyController : public IEnemyController {
 public:
  // On a platform, with no speed left to fall or rise: the jump is over.
  void ListenPlatformCollision(const eng::Contact& collision);

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    IEnemyController::describe(c);
  }

 protected:
  void onStart() override;
  void onPhysicsStep() override;
  void onCollision(const eng::Contact& collision) override;

 private:
  float JumbTime = 3;      // seconds until the next jump
  bool isEnabled = false;  // the Hero has come within 10 units
};
