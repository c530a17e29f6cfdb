// The small bubble the Hero fires. It flies for the saved bubble range and then turns
// into a big empty bubble where it has got to; an enemy that catches it removes it first.
#pragma once

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/routine.h"

class SmallBubbleController : public eng::Component {
 public:
  // Waits `delayTime` seconds, then puts a big bubble in this one's place.
  eng::Routine CreateBigBubble(float delayTime);

  // What it makes during play (checked when a scene with it loads).
  static std::vector<std::string> Spawns();
  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.spawns(SmallBubbleController::Spawns());
  }

 protected:
  void onFirstFrame() override;
};
