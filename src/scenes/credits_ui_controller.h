// The credits' buttons: back to the menu after a fade, and the music switch, which shows
// the global volume's state when the scene opens.
#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/ui/image.h"
#include "shared/fader_controller.h"
#include "shared/scene_switcher.h"

class CreditsUIController : public eng::Component {
 public:
  eng::Ref<eng::Object> btnMusic;

  void BtnBack_Click();
  void ButtonMusicClick();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("btnMusic", &C::btnMusic, "the music switch, with an image");
    c.op("BtnBack_Click", &C::BtnBack_Click);
    c.op("ButtonMusicClick", &C::ButtonMusicClick);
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
