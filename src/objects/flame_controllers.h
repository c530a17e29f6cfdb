// The dragons' flames: straight for half a unit, then falling gently; stuck in a platform
// they go out 0.2 s later.
//   Flame1Controller  the first dragon's flame, towards the side the dragon walks.
//   Flame2Controller  the big dragon's flames, always to the left and up, thrown `Force`
//                     times as hard (a volley of three goes ever farther).
#pragma once

#include "objects/projectile_controller.h"


class Flame1Controller : public ProjectileController {
 public:
  eng::Ref<eng::Object> go;  // the dragon, set right after creating the flame

  Flame1Controller() : ProjectileController(kStickDelay) {}

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    ProjectileController::describe(c);
    c.field("go", &C::go, "the dragon who breathed the flame");
  }

 protected:
  void onFirstFrame() override;
  void onFlightFrame() override { FallPastHalfUnit(sr.get()); }

 private:
  static constexpr float kStickDelay = 0.2f;
  eng::Ref<eng::Sprite> sr;  // the dragon's sprite
};

class Flame2Controller : public ProjectileController {
 public:
  eng::Ref<eng::Object> go;  // the dragon, set right after creating the flame
  float Force = 1;           // scale of the launch impulse

  Flame2Controller() : ProjectileController(kStickDelay) {}

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    ProjectileController::describe(c);
    c.field("go", &C::go, "the dragon who breathed the flame");
    c.field("Force", &C::Force, "scale of the launch impulse");
  }

 protected:
  void onFirstFrame() override;
  void onFlightFrame() override { FallPastHalfUnit(sr.get()); }

 private:
  static constexpr float kStickDelay = 0.2f;
  eng::Ref<eng::Sprite> sr;
};
