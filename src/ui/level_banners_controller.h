// The level screen's two notices over play: while the game is paused the world is dimmed
// under "Paused" (child "Paused"), and while the Hero walks out of a completed level
// "Level N complete" shows with the purse he takes along (child "Complete", its labels
// "Title" and "Coins"). The object itself stays shown; the notices follow the shared
// flags every frame, so whatever pauses or completes the level shows them.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

namespace eng {
class Label;
class Object;
}  // namespace eng

class LevelBannersController : public eng::Component {
 public:
  template <class C>
  static void describe(eng::ClassInfo<C>&) {}

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  eng::Ref<eng::Object> goPaused;
  eng::Ref<eng::Object> goComplete;
  eng::Ref<eng::Label> txtTitle;
  eng::Ref<eng::Label> txtCoins;
};
