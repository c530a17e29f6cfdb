// The credits: three lines typed one after the other, the second the author's name (a
// setting of the build). The scene then stays until the player presses back.
#pragma once

#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/routine.h"
#include "platform/ui/label.h"
#include "shared/fader_controller.h"
#include "shared/scene_switcher.h"

class CreditSceneController : public eng::Component {
 public:
  static constexpr const char* kLine1 = "Designed and developed by";
  static constexpr const char* kLine2 = SUD_CREDITS_AUTHOR;
  static constexpr const char* kLine3 = "Thanks for playing! Have fun!";

  eng::Ref<eng::Label> tmText1, tmText2, tmText3;

  void TypeTextAtScreen();
  // Types `text` into `label`; the line number picks what follows: line 1 starts line 2,
  // line 2 starts line 3, and after line 3 nothing more happens.
  eng::Routine TypeTextAtScene(eng::Ref<eng::Label> label, std::string text, int line);

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("tmText1", &C::tmText1, "label of the first line");
    c.field("tmText2", &C::tmText2, "label of the author's name");
    c.field("tmText3", &C::tmText3, "label of the last line");
    c.op("TypeTextAtScreen", &C::TypeTextAtScreen);
  }

 protected:
  void onCreate() override;
  void onFirstFrame() override;

 private:
  eng::Ref<eng::Object> goFader;
  eng::Ref<FaderController> scFader;
  std::optional<SceneSwitcher> sceneSwitcher;
};
