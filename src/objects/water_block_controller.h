// A block drifting left across the water: 0.01 units every physics step (so its speed
// follows the step, not the clock); at or past EndPositionX it starts over at
// StartPositionX. A kinematic body on it is moved rather than placed, so that what lies
// on the block drifts with it.
#pragma once

#include "platform/component.h"
#include "platform/registry.h"

class WaterBlockController : public eng::Component {
 public:
  float EndPositionX = -3.6f;
  float StartPositionX = 2.76f;

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("EndPositionX", &C::EndPositionX, "world x at or below which the block starts over");
    c.field("StartPositionX", &C::StartPositionX, "world x it starts over at");
  }

 protected:
  void onPhysicsStep() override;
};
