// The end of the story: the closing text is typed while the Hero walks on; a few seconds
// after the last character the end music fades away and the menu opens by itself.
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

class EndSceneController : public eng::Component {
 public:
  // The closing story; each line break is typed like any character.
  static constexpr const char* kEndText =
      "Hail to the brave knight!!!| He rescued\r\n"
      "the princess and won her love...\r\n"
      "and some gold coins from the dragon's lair of\r\n"
      "course. He will definitely need them. \r\n"
      "Royal wedding, presents, kids... \r\n"
      "\r\n"
      "Congratulations!!!\r\n"
      "Keep rescuing princesses...";

  eng::Ref<eng::Label> tmText;

  void TypeTextAtScreen();
  eng::Routine TypeTextAtScene(eng::Ref<eng::Label> label, std::string text);
  void StopMusic();
  void GoToMenu();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("tmText", &C::tmText, "the label the story is typed into");
    c.op("TypeTextAtScreen", &C::TypeTextAtScreen);
    c.op("StopMusic", &C::StopMusic);
    c.op("GoToMenu", &C::GoToMenu);
  }

 protected:
  void onCreate() override;
  void onFirstFrame() override;

 private:
  eng::Ref<eng::Object> goFader;
  eng::Ref<FaderController> scFader;
  eng::Ref<eng::Object> goSoundControl;
  std::optional<SceneSwitcher> sceneSwitcher;
};
