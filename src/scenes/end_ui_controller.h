// The end scene's buttons: skip and exit both leave for the menu after a fade; the music
// switch, which shows the global sound's state from the first frame on.
#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/ui/image.h"
#include "shared/fader_controller.h"
#include "shared/scene_switcher.h"

class EndUIController : public eng::Component {
 public:
  eng::Ref<eng::Object> btnMusic;

  void BtnSkip_Click();
  void ButtonExitClick();
  void ButtonMusicClick();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("btnMusic", &C::btnMusic, "the music switch, with an image");
    c.op("BtnSkip_Click", &C::BtnSkip_Click);
    c.op("ButtonExitClick", &C::ButtonExitClick);
    c.op("ButtonMusicClick", &C::ButtonMusicClick);
  }

 protected:
  void onFirstFrame() override;

 private:
  // What the first frame finds; a button pressed in the scene's first frame runs before it.
  void FindObjects();
  void LeaveForMenu();

  eng::Ref<eng::Image> imgMusic;
  eng::Ref<FaderController> scFader;
  std::optional<SceneSwitcher> sceneSwitcher;
};
