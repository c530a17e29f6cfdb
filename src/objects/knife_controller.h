// The knife-throwing barbarian's knife: straight and without gravity, towards the side the
// barbarian moves; gone after 10 seconds, or 0.1 s after it sticks in a platform.
#pragma once

#include "objects/projectile_controller.h"

class KnifeController : public ThrownBladeController {
 public:
  eng::Ref<eng::Object> goBarbarian3;  // set by the barbarian right after creating the knife

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    ProjectileController::describe(c);
    c.field("goBarbarian3", &C::goBarbarian3, "the barbarian who threw the knife");
  }

 protected:
  void onFirstFrame() override { Launch(goBarbarian3.get()); }
};
