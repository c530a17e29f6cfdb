#include "ui/exit_screen_ui_controller.h"

#include "platform/object.h"
#include "platform/world.h"
#include "shared/variables.h"
#include "ui/screen_notice.h"

void ExitScreenUIController::onFirstFrame() { switcher(); }

// A button can be pressed in the frame the scene starts, before the first-frame step.
SceneSwitcher& ExitScreenUIController::switcher() {
  if (!sceneSwitcher) sceneSwitcher.emplace(world());
  return *sceneSwitcher;
}

void ExitScreenUIController::BtnBackClick() {
  object().setActive(false);
  if (!Variables::UI::IsGamePaused) world().time.timeScale = 1;
  Variables::UI::IsExitScreenOpen = false;
}

void ExitScreenUIController::BtnExitClick() {
  // Without a menu in the build the level stays as it is, screen open, and says why.
  if (!world().sceneExists(switcher().SCENE_MENU)) {
    goToMenuOrSayMissing(world(), switcher());
    return;
  }
  world().time.timeScale = 1;
  Variables::Levels::CurrentLevel = 1;
  switcher().GoToMenu();
}
