// The knocked-out second dragon: thrown by a stronger, whole-number launch, and the end
// music starts. Not a kind of EnemyRotatingController; it shares only the hand-over.
#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/registry.h"

class Dragon2RotatingController : public eng::Component {
 public:
  template <class C>
  static void describe(eng::ClassInfo<C>&) {}

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  eng::Ref<eng::Body> rb;
  eng::Ref<eng::Object> goSoundControl;
};
