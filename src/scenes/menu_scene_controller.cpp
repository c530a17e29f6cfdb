/*
 * Clears the shared control, screen, pause and level-complete flags as the menu starts, since they
 * outlive a scene, then fills the version label if present.
 */
#include "scenes/menu_scene_controller.h"

#include "platform/services/app_facts.h"
#include "shared/variables.h"

void MenuSceneController::onFirstFrame() {
  Variables::Player::MovePlayerRight = false;
  Variables::Player::ControlsEnabled = false;
  Variables::UI::IsExitScreenOpen = false;
  Variables::UI::IsMarketOpen = false;
  Variables::UI::IsGamePaused = false;
  Variables::Levels::IsLevelComplete = false;
  if (eng::Label* label = TxtVersion.get()) label->text = "v" + eng::AppFacts::version();
}
