// Marks the SpeedPotion image of the item bar; the bar does the work.
#pragma once

#include "platform/component.h"
#include "platform/registry.h"

class SpeedPotionUIController : public eng::Component {
 public:
  template <class C>
  static void describe(eng::ClassInfo<C>&) {}
};
