// One of the king's knights in the intro: walks where the script sends him and dies in the
// dragon's fire (a contact with the layer "EnemyProjectile").
//
// A burnt knight may be moved to `LayerWhenDead`, so that he no longer stands in the way
// of the next flame; the intro's knights stand in a row and the second flame must pass the
// first to reach the second. Left empty, he keeps his layer and every flame that hits him
// fires his dying animation again.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/layers.h"
#include "platform/registry.h"

namespace eng {
class Animator;
class Body;
}  // namespace eng

class KnightController : public eng::Component {
 public:
  bool IsKnightDead = false;
  eng::LayerName LayerWhenDead;

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("IsKnightDead", &C::IsKnightDead, "set once he has been burnt");
    c.field("LayerWhenDead", &C::LayerWhenDead, "layer he moves to when burnt; empty: he keeps his own");
  }

 protected:
  void onFirstFrame() override;
  void onFrame() override;
  void onContactBegin(const eng::Contact& collision) override;

 private:
  eng::Ref<eng::Animator> amKnight;
  eng::Ref<eng::Body> rbKnight;
};
