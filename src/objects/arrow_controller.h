// The archer's arrow: launched away from the archer, straight for half a unit, then it
// falls gently and its nose turns down half a degree a step, to 44.5 degrees. Stuck in a
// platform it keeps its tilt and is removed 3 s later.
#pragma once

#include "objects/projectile_controller.h"

class ArrowController : public ProjectileController {
 public:
  eng::Ref<eng::Object> goArcher;  // set by the archer right after creating the arrow

  ArrowController() : ProjectileController(kStickDelay) {}

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    ProjectileController::describe(c);
    c.field("goArcher", &C::goArcher, "the archer who shot the arrow");
  }

 protected:
  void onFirstFrame() override;
  void onPhysicsStep() override;
  void onStuck() override { changeAngle = false; }

 private:
  static constexpr float kStickDelay = 3;
  bool archerFacesLeft() const;

  eng::Ref<eng::Sprite> srArcher;
  float angle = 0;
  bool changeAngle = true;
};
