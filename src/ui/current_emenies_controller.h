// HUD: the enemies of this level still to defeat, with a leading "0" below 10.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/ui/label.h"
#include "shared/utils.h"

class CurrentEmeniesController : public eng::Component {
 public:
  template <class C>
  static void describe(eng::ClassInfo<C>&) {}

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  eng::Ref<eng::Label> txtEnemies;
  Utils utils;
};
