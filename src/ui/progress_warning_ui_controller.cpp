/*
 * Carries out the two answers of the start-over warning: yes resets the saved data and loads level
 * 1, no hides the panel.
 */
#include "ui/progress_warning_ui_controller.h"

#include "platform/object.h"
#include "platform/world.h"
#include "shared/game_data.h"
#include "shared/variables.h"

namespace {
constexpr int kFirstLevel = 1;
}

void ProgressWarningUIController::onFirstFrame() { switcher(); }

SceneSwitcher& ProgressWarningUIController::switcher() {
  // Made on first use, so a click that comes before the first frame finds a switcher too.
  if (!sceneSwitcher) sceneSwitcher.emplace(world());
  return *sceneSwitcher;
}

void ProgressWarningUIController::BtnYesClick() {
  if (GameData::Data) GameData::Data->ResetAll();
  // Opened from a paused level, the fade would never run, and level 1 would start frozen.
  world().time.timeScale = 1;
  Variables::UI::IsGamePaused = false;
  auto go = [this](int level) { switcher().GoToLevel(level); };
  if (scFader) {
    startRoutine(scFader->FadeOutWithParam(go, kFirstLevel));
  } else {
    go(kFirstLevel);
  }
}

void ProgressWarningUIController::BtnNoClick() {
  object().setActive(false);
  // Opened over a paused game, the panel leaves time stopped.
  if (!Variables::UI::IsGamePaused) world().time.timeScale = 1;
  Variables::UI::IsExitScreenOpen = false;
}
