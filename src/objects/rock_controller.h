// The zombie's rock: lobbed up and towards the side the zombie walks, straight for half a
// unit, then falling and turning a degree a frame, to 44 degrees. While it turns, its
// facing follows the zombie's walking direction. Stuck in a platform it is removed 3 s later.
#pragma once

#include "objects/projectile_controller.h"

class RockController : public ProjectileController {
 public:
  eng::Ref<eng::Object> goZombie3;  // set by the zombie right after creating the rock

  RockController() : ProjectileController(kStickDelay) {}

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    ProjectileController::describe(c);
    c.field("goZombie3", &C::goZombie3, "the zombie who threw the rock");
  }

 protected:
  void onFirstFrame() override;
  void onFlightFrame() override;
  void onStuck() override { changeAngle = false; }

 private:
  static constexpr float kStickDelay = 3;

  eng::Ref<eng::Sprite> srZombie3;
  float angle = 0;
  bool changeAngle = true;
};
