// HUD: the purse, with at most one decimal ("12.5", "12"). On its first frame it takes
// the purse from the save: the coins held at the furthest completed level.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/ui/label.h"

class CurrentCoinsController : public eng::Component {
 public:
  template <class C>
  static void describe(eng::ClassInfo<C>&) {}

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  eng::Ref<eng::Label> txtCoins;
};
