// The intro's dragon: its walking animation follows its body. The intro script moves it.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

namespace eng {
class Animator;
class Body;
}  // namespace eng

class DragonController : public eng::Component {
 public:
  template <class C>
  static void describe(eng::ClassInfo<C>&) {}

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  eng::Ref<eng::Animator> am;
  eng::Ref<eng::Body> rb;
};
