// Sets up the level overlay's left-hand layout on its first frame: the lives group goes,
// the coins and the item bar show their left-hand variants ("IconLeft", "CountLeft",
// "AllItemsLeft"), and the saved lives are copied into the shared variables. Its label
// shows nothing.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/ui/label.h"

class CurrentLivesController : public eng::Component {
 public:
  template <class C>
  static void describe(eng::ClassInfo<C>&) {}

 protected:
  void onFirstFrame() override;

 private:
  eng::Ref<eng::Label> txt;
};
