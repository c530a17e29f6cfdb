// The goblin's thrown blade: straight and without gravity, towards the side the goblin
// moves; gone after 10 seconds, or 0.1 s after it sticks in a platform.
#pragma once

#include "objects/projectile_controller.h"

class WeaponController : public ThrownBladeController {
 public:
  eng::Ref<eng::Object> goGoblin;  // set by the goblin right after creating the weapon

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    ProjectileController::describe(c);
    c.field("goGoblin", &C::goGoblin, "the goblin who threw the weapon");
  }

 protected:
  void onFirstFrame() override { Launch(goGoblin.get()); }
};
