// A heart: it rises one unit in one second from where it is made and then vanishes. The
// last level shows them round the Hero and the princess.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/registry.h"

class HeartController : public eng::Component {
 public:
  eng::Vec3 StartPosition;
  eng::Vec3 EndPosition;

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("StartPosition", &C::StartPosition, "where it starts; taken from its position on the first frame");
    c.field("EndPosition", &C::EndPosition, "where it vanishes; one unit above the start");
  }

 protected:
  void onFirstFrame() override;
  void onFrame() override;
};
