// The exit screen of a level: "back" closes it and play goes on (unless the game is
// paused); "exit" leaves for the menu at once.
#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/registry.h"
#include "shared/scene_switcher.h"

class ExitScreenUIController : public eng::Component {
 public:
  void BtnBackClick();
  void BtnExitClick();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.op("BtnBackClick", &C::BtnBackClick);
    c.op("BtnExitClick", &C::BtnExitClick);
  }

 protected:
  void onFirstFrame() override;

 private:
  SceneSwitcher& switcher();
  std::optional<SceneSwitcher> sceneSwitcher;
};
