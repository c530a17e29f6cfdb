#include "ui/level_ui_controller.h"

#include "objects/player_controller.h"
#include "platform/object.h"
#include "platform/ui/button.h"
#include "platform/world.h"
#include "scenes/i_level_scene_controller.h"
#include "shared/fader_controller.h"
#include "shared/game_data.h"
#include "shared/sound_utils.h"
#include "shared/variables.h"
#include "ui/progress_warning_ui_controller.h"
#include "ui/screen_notice.h"

namespace {
constexpr float kPauseDelay = 0.1f;  // game seconds between the click and the pause
constexpr int kFirstLevel = 1;
constexpr const char* kPausePicture = "Sprites/UI/pause";
constexpr const char* kUnpausePicture = "Sprites/UI/unpause";

bool anyScreenOpen() {
  return Variables::UI::IsExitScreenOpen || Variables::UI::IsMarketOpen || Variables::UI::IsGamePaused;
}

void show(const eng::Ref<eng::Object>& o, bool shown) {
  if (o && o->activeSelf() != shown) o->setActive(shown);
}

// Clickable while shown; a hidden button keeps its flag.
void setClickable(const eng::Ref<eng::Object>& o, bool clickable) {
  if (!o || !o->activeSelf()) return;
  if (auto* b = o->get<eng::Button>()) b->interactable = clickable;
}

bool isClickable(const eng::Ref<eng::Object>& o) {
  if (!o) return true;
  auto* b = o->get<eng::Button>();
  return !b || b->interactable;
}
}  // namespace

SceneSwitcher& LevelUIController::switcher() {
  if (!sceneSwitcher) sceneSwitcher.emplace(world());
  return *sceneSwitcher;
}

void LevelUIController::FindObjects() {
  if (found) return;
  found = true;
  if (eng::Object* parent = object().parent()) {
    if (eng::Object* grandparent = parent->parent()) {
      goExitScreen = grandparent->find("ExitScreen");
      goMarket = grandparent->find("Market");
    }
  }
  goFader = world().find("Fader");
  if (goFader) scFader = goFader->get<FaderController>();
  if (eng::Object* player = world().find("Player")) scPlayer = player->get<PlayerController>();
  if (btnPause) imgPause = btnPause->get<eng::Image>();
  if (btnMusic) imgMusic = btnMusic->get<eng::Image>();
  switcher();
}

void LevelUIController::onFirstFrame() {
  FindObjects();
  SoundUtils::ShowSoundState(imgMusic.get());
}

void LevelUIController::onFrame() {
  ListenPauseKey();
  ListenWalking();
  UpdateButtons();
}

// Escape (and the gamepad's start button, read as Escape) is the pause button's key: it
// works whenever the button is there to be pressed.
void LevelUIController::ListenPauseKey() {
  if (world().input.pressed(eng::Key::Escape) && btnPause && btnPause->activeInHierarchy()) ButtonPauseClick();
}

void LevelUIController::ListenWalking() {
  if (!Variables::Player::ControlsEnabled || anyScreenOpen() || !scPlayer) return;
  const eng::Input& in = world().input;
  if (isRightDown || in.held(eng::Key::D)) {
    scPlayer->MoveRight();
  } else {
    isRightDown = false;
  }
  // Left comes second, so when both are held the Hero walks left.
  if (isLeftDown || in.held(eng::Key::A)) {
    scPlayer->MoveLeft();
  } else {
    isLeftDown = false;
  }
  if (!isRightDown && !isLeftDown && !in.held(eng::Key::D) && !in.held(eng::Key::A)) scPlayer->StopMovement();
}

void LevelUIController::UpdateButtons() {
  using P = Variables::Player;
  bool free = !anyScreenOpen();
  bool walking = P::ControlsEnabled && free;
  bool acting = P::ActionsEnabled && walking;
  bool marketClosed = !Variables::UI::IsMarketOpen;
  show(btnLeft, walking);
  show(btnRight, walking);
  show(btnFire, acting);
  show(btnJumb, acting);
  show(btnBuy, acting);
  show(btnPause, marketClosed);
  show(btnMusic, marketClosed);
  show(btnExit, marketClosed);
  setClickable(btnArrowRight, marketClosed);
  setClickable(btnStartOver, marketClosed);
}

// Leaving a paused level must not freeze the next one (nor the fade out of this one).
void LevelUIController::ResumeTime() {
  cancelInvoke("PauseGame");
  world().time.timeScale = 1;
  Variables::UI::IsGamePaused = false;
}

void LevelUIController::ButtonLeftDown() { isLeftDown = true; }
void LevelUIController::ButtonLeftUp() { isLeftDown = false; }
void LevelUIController::ButtonRightDown() { isRightDown = true; }
void LevelUIController::ButtonRightUp() { isRightDown = false; }

void LevelUIController::ButtonFireDown() {
  FindObjects();
  if (scPlayer) scPlayer->FireBubbleWithInterval();
}

void LevelUIController::ButtonJumbDown() {
  FindObjects();
  if (scPlayer) scPlayer->Jumb();
}

void LevelUIController::ButtonPauseClick() {
  FindObjects();
  if (!imgPause) return;
  if (imgPause->pictureName() == "pause") {
    imgPause->setPicture(kUnpausePicture);
    invoke("PauseGame", kPauseDelay);
  } else {
    imgPause->setPicture(kPausePicture);
    // A resume within the delay also calls off the pause still to come.
    cancelInvoke("PauseGame");
    world().time.timeScale = 1;
    Variables::UI::IsGamePaused = false;
  }
}

void LevelUIController::PauseNow() {
  FindObjects();
  // Without a pause button nothing could resume the game.
  if (!imgPause) return;
  imgPause->setPicture(kUnpausePicture);
  cancelInvoke("PauseGame");
  PauseGame();
}

void LevelUIController::PauseGame() {
  world().time.timeScale = 0;
  Variables::UI::IsGamePaused = true;
}

void LevelUIController::ButtonMusicClick() {
  FindObjects();
  if (imgMusic) SoundUtils::ToggleSound(imgMusic.get());
}

void LevelUIController::ButtonExitClick() {
  FindObjects();
  // Without an exit screen nothing could close it again: play must not stop for it.
  if (!goExitScreen) return;
  show(goExitScreen, true);
  world().time.timeScale = 0;
  Variables::UI::IsExitScreenOpen = true;
}

void LevelUIController::ButtonBuyClick() { ShowMarket(); }

void LevelUIController::ShowMarket() {
  FindObjects();
  // A scene without a market has nothing to open, and must not stop play for it.
  if (!goMarket) return;
  show(goMarket, true);
  show(goBtnClose, true);
  world().time.timeScale = 0;
  Variables::UI::IsMarketOpen = true;
}

void LevelUIController::ButtonCloseMarketClick() {
  FindObjects();
  show(goMarket, false);
  if (!Variables::UI::IsGamePaused) world().time.timeScale = 1;
  Variables::UI::IsMarketOpen = false;
}

void LevelUIController::ButtonStartOverClick() {
  if (!goProgressWarning) return;
  if (auto* warning = goProgressWarning->get<ProgressWarningUIController>()) {
    warning->CurrentLevelGroup = 0;
    warning->LevelSelected = 1;
  }
  show(goProgressWarning, true);
}

void LevelUIController::BtnPlayAgainClick() {
  FindObjects();
  if (GameData::Data) GameData::Data->ResetAll();
  ResumeTime();
  auto go = [this](int level) { switcher().GoToLevel(level); };
  if (scFader) {
    startRoutine(scFader->FadeOutWithParam(go, kFirstLevel));
  } else {
    go(kFirstLevel);
  }
}

void LevelUIController::ButtonArrowClick() {
  if (Variables::Levels::CurrentLevel == kLastLevel || !isClickable(btnArrowRight)) return;
  Variables::Player::ControlsEnabled = false;
  Variables::Levels::IsLevelComplete = true;
  show(btnArrowRight, false);
  ILevelSceneController::RecordLevelCoins();
  ResumeTime();
  goToNextLevelOrSayMissing(*this, switcher());
}
