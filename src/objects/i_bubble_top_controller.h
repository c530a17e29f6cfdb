// The top part of a big bubble, the surface the Hero lands on: it follows the bubble's
// body, which must be the second child (index 1) of the bubble root. Its collider rides on
// the body's physics body, so the physics moves it with the bubble.
#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

class IBubbleTopController : public eng::Component {
 public:
  eng::Ref<eng::Object> goBody;

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("goBody", &C::goBody, "the bubble body this part follows");
  }

 protected:
  void onCreate() override;
  void onFirstFrame() override;
};
