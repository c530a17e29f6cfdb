// The level's on-screen control panel: walking (buttons held, or the keys A and D), fire
// and jump, pause, the music switch, the exit screen, the market, start over, play again
// and the arrow shown when the level is complete. Every frame it shows the buttons the
// shared flags allow, so the Hero can only be steered when the level lets him.
//
// Every button link may be missing in a scene except the music button. The exit screen
// and the market panel are the children "ExitScreen" and "Market" of this object's
// grandparent.
#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/ui/image.h"
#include "shared/scene_switcher.h"

class FaderController;
class PlayerController;

class LevelUIController : public eng::Component {
 public:
  eng::Ref<eng::Object> btnLeft, btnRight;
  eng::Ref<eng::Object> btnFire, btnJumb;
  eng::Ref<eng::Object> btnBuy;
  eng::Ref<eng::Object> btnExit;
  eng::Ref<eng::Object> btnPause;
  eng::Ref<eng::Object> btnMusic;
  eng::Ref<eng::Object> btnArrowRight;
  eng::Ref<eng::Object> goProgressWarning;
  eng::Ref<eng::Object> btnStartOver;
  eng::Ref<eng::Object> goBtnClose;

  // --- button handlers
  void ButtonLeftDown();
  void ButtonLeftUp();
  void ButtonRightDown();
  void ButtonRightUp();
  void ButtonFireDown();
  void ButtonJumbDown();
  void ButtonPauseClick();
  void PauseGame();
  // Pauses at once, as the pause button does but without its delay, and never resumes:
  // for the window losing its focus and the app going to the background.
  void PauseNow();
  void ButtonMusicClick();
  void ButtonExitClick();
  void ButtonBuyClick();
  void ShowMarket();
  void ButtonCloseMarketClick();
  void ButtonStartOverClick();
  void BtnPlayAgainClick();
  void ButtonArrowClick();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("btnLeft", &C::btnLeft, "walk-left button (held)");
    c.field("btnRight", &C::btnRight, "walk-right button (held)");
    c.field("btnFire", &C::btnFire, "fire button");
    c.field("btnJumb", &C::btnJumb, "jump button");
    c.field("btnBuy", &C::btnBuy, "opens the market");
    c.field("btnExit", &C::btnExit, "opens the exit screen");
    c.field("btnPause", &C::btnPause, "pause / resume button with an image");
    c.field("btnMusic", &C::btnMusic, "music on / off button with an image; required");
    c.field("btnArrowRight", &C::btnArrowRight, "the arrow of a completed level, \"ArrowRight\"");
    c.field("goProgressWarning", &C::goProgressWarning, "the start-over warning dialog");
    c.field("btnStartOver", &C::btnStartOver, "start-over button");
    c.field("goBtnClose", &C::goBtnClose, "the market panel's close button");
    c.op("ButtonLeftDown", &C::ButtonLeftDown);
    c.op("ButtonLeftUp", &C::ButtonLeftUp);
    c.op("ButtonRightDown", &C::ButtonRightDown);
    c.op("ButtonRightUp", &C::ButtonRightUp);
    c.op("ButtonFireDown", &C::ButtonFireDown);
    c.op("ButtonJumbDown", &C::ButtonJumbDown);
    c.op("ButtonPauseClick", &C::ButtonPauseClick);
    c.op("PauseGame", &C::PauseGame);
    c.op("PauseNow", &C::PauseNow);
    c.op("ButtonMusicClick", &C::ButtonMusicClick);
    c.op("ButtonExitClick", &C::ButtonExitClick);
    c.op("ButtonBuyClick", &C::ButtonBuyClick);
    c.op("ShowMarket", &C::ShowMarket);
    c.op("ButtonCloseMarketClick", &C::ButtonCloseMarketClick);
    c.op("ButtonStartOverClick", &C::ButtonStartOverClick);
    c.op("BtnPlayAgainClick", &C::BtnPlayAgainClick);
    c.op("ButtonArrowClick", &C::ButtonArrowClick);
  }

 protected:
  void onFirstFrame() override;
  void onFrame() override;

  SceneSwitcher& switcher();
  std::optional<SceneSwitcher> sceneSwitcher;

 private:
  void ListenPauseKey();
  void ListenWalking();
  void UpdateButtons();
  // Finds what the first frame finds, once, for handlers that run before it.
  void FindObjects();
  void ResumeTime();

  eng::Ref<eng::Object> goExitScreen;
  eng::Ref<eng::Object> goMarket;
  eng::Ref<eng::Object> goFader;
  eng::Ref<FaderController> scFader;
  eng::Ref<PlayerController> scPlayer;
  eng::Ref<eng::Image> imgPause, imgMusic;
  bool isRightDown = false;
  bool isLeftDown = false;
  bool found = false;
};
