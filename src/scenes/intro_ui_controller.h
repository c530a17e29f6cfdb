// The intro's buttons: skip to level 1, back to the menu (the intro is then not counted
// as seen), and the sound switch. Skip and exit fade out through the scene's "Fader".
#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "shared/scene_switcher.h"

namespace eng {
class Image;
}  // namespace eng

class FaderController;

class IntroUIController : public eng::Component {
 public:
  eng::Ref<eng::Object> btnMusic;

  void BtnSkip_Click();
  void ButtonExitClick();
  void ButtonMusicClick();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("btnMusic", &C::btnMusic, "the music button, with an image");
    c.op("BtnSkip_Click", &C::BtnSkip_Click);
    c.op("ButtonExitClick", &C::ButtonExitClick);
    c.op("ButtonMusicClick", &C::ButtonMusicClick);
  }

 protected:
  void onFirstFrame() override;

 private:
  eng::Ref<eng::Image> imgMusic;
  eng::Ref<FaderController> scFader;
  std::optional<SceneSwitcher> sceneSwitcher;
};
