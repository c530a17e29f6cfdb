// The dragon's fire in the intro: flies off with the impulse (FlameAngle x FlameForce, 0)
// given on its first frame and is gone at its first contact. Its layer, "EnemyProjectile",
// is what burns a knight it meets.
#pragma once

#include "platform/component.h"
#include "platform/registry.h"

class FlameController : public eng::Component {
 public:
  float FlameForce = 1;
  float FlameAngle = 1;

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("FlameForce", &C::FlameForce, "strength of the throw");
    c.field("FlameAngle", &C::FlameAngle, "multiplies the force along x");
  }

 protected:
  void onFirstFrame() override;
  void onContactBegin(const eng::Contact& collision) override;
};
