// The level selection: four pages of ten level buttons over cross-fading backgrounds.
// Completed levels show as completed, the next level is the one button that can be
// chosen, and the arrows lead to the pages the progress reaches.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "shared/fader_controller.h"
#include "shared/scene_switcher.h"

class LevelsSceneController : public eng::Component {
 public:
  static constexpr int kLevelsPerPage = 10;
  static constexpr int kPages = 4;

  // The ten level buttons of a page, in position order 1 to 10.
  std::vector<eng::Ref<eng::Object>> goLevels;
  eng::Ref<eng::Object> goLeftBtn, goRightBtn;
  eng::Ref<eng::Object> goStartOver, goPlayAgain;
  eng::Ref<eng::Object> goProgressWarning;
  // The page shown: 0 for levels 1 to 10 ... 3 for 31 to 40.
  int32_t CurrentLevelGroup = 0;
  // The front picture is drawn over the back one and fades out to reveal it.
  eng::Ref<eng::Sprite> ImgBackgroundFront, ImgBackgroundBack;
  float FadeRate = 5;

  void BtnLevelClick(int level);
  void BtnLeftClick();
  void BtnRightClick();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("goLevels", &C::goLevels, "the ten level buttons of a page, positions 1 to 10");
    c.field("goLeftBtn", &C::goLeftBtn, "arrow to the previous page");
    c.field("goRightBtn", &C::goRightBtn, "arrow to the next page");
    c.field("goStartOver", &C::goStartOver, "the start-over button");
    c.field("goPlayAgain", &C::goPlayAgain, "the play-again button, shown once every level is done");
    c.field("goProgressWarning", &C::goProgressWarning, "the start-over warning panel");
    c.field("CurrentLevelGroup", &C::CurrentLevelGroup, "the page shown, 0 to 3");
    c.field("ImgBackgroundFront", &C::ImgBackgroundFront, "background drawn over the other");
    c.field("ImgBackgroundBack", &C::ImgBackgroundBack, "background revealed by the fade");
    c.field("FadeRate", &C::FadeRate, "speed of the background cross-fade");
    c.op("BtnLevelClick", &C::BtnLevelClick);
    c.op("BtnLeftClick", &C::BtnLeftClick);
    c.op("BtnRightClick", &C::BtnRightClick);
  }

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  void UnlockLevels();
  void UnlockArrows();
  // Pictures 1 to 4, one per page.
  void LoadBackgrounds(int front, int back);
  void FadeImage();
  void SetLevel(int position, const std::string& picture, bool usable);

  eng::Ref<FaderController> scFader;
  std::optional<SceneSwitcher> sceneSwitcher;
  std::vector<eng::Ref<eng::Image>> imgLevels;
  std::vector<eng::Ref<eng::Button>> btnLevels;
  float targetAlpha = 1;
};
