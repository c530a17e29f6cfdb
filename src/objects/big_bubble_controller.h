// The empty big bubble, grown from a small bubble the Hero fired. Popped, it goes away
// and leaves a short pop effect, red when the bubble had turned red.
#pragma once

#include "objects/i_bubble_controller.h"

class BigBubbleController : public IBubbleController {
 public:
  void onPopBubble() override;
  // What it makes during play (checked when a scene with it loads).
  static std::vector<std::string> Spawns();
  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    IBubbleController::describe(c);
    c.spawns(BigBubbleController::Spawns());
  }
};
