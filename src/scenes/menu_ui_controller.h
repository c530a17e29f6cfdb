// The main menu's buttons: the whole screen starts the game, the music switch, credits
// and exit.
#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/ui/image.h"
#include "shared/fader_controller.h"
#include "shared/scene_switcher.h"

class MenuUIController : public eng::Component {
 public:
  eng::Ref<eng::Object> btnMusic;

  void ButtonScreenClick();
  void ButtonMusicClick();
  void ButtonCreditsClick();
  void ButtonExitClick();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("btnMusic", &C::btnMusic, "the music switch, with an image");
    c.op("ButtonScreenClick", &C::ButtonScreenClick);
    c.op("ButtonMusicClick", &C::ButtonMusicClick);
    c.op("ButtonCreditsClick", &C::ButtonCreditsClick);
    c.op("ButtonExitClick", &C::ButtonExitClick);
  }

 protected:
  void onFirstFrame() override;

 private:
  // What the first frame finds; a button pressed in the scene's first frame runs before it.
  void FindObjects();
  eng::Ref<eng::Image> imgMusic;
  eng::Ref<FaderController> scFader;
  std::optional<SceneSwitcher> sceneSwitcher;
};
