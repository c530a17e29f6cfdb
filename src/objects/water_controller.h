// Water: a bridge block that falls onto it is swallowed at once. That the water kills the
// Hero and the enemies is their own contact rule, by its layer "Water".
#pragma once

#include "platform/component.h"
#include "platform/registry.h"

class WaterController : public eng::Component {
 public:
  template <class C>
  static void describe(eng::ClassInfo<C>&) {}

 protected:
  void onContactBegin(const eng::Contact& collision) override;
};
