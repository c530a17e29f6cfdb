// The start-over warning: "yes" throws all progress away and starts level 1 after a
// fade; "no" closes the panel. Its openers set the page and position it was opened from.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "shared/fader_controller.h"
#include "shared/scene_switcher.h"

class ProgressWarningUIController : public eng::Component {
 public:
  eng::Ref<FaderController> scFader;
  int32_t LevelSelected = 0;
  int32_t CurrentLevelGroup = 0;

  void BtnYesClick();
  void BtnNoClick();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("scFader", &C::scFader, "the screen fader");
    c.field("LevelSelected", &C::LevelSelected, "the level position the warning was opened from");
    c.field("CurrentLevelGroup", &C::CurrentLevelGroup, "the page the warning was opened from");
    c.op("BtnYesClick", &C::BtnYesClick);
    c.op("BtnNoClick", &C::BtnNoClick);
  }

 protected:
  void onFirstFrame() override;

 private:
  SceneSwitcher& switcher();
  std::optional<SceneSwitcher> sceneSwitcher;
};
