/*
 * Prepares the shared level, player and camera state once, on the room's first frame, storing the
 * number of objects tagged EnemyParent under level 0.
 */
#include "scenes/bestiary_controller.h"

#include "platform/object.h"
#include "platform/world.h"
#include "shared/variables.h"

void BestiaryController::onFirstFrame() {
  Variables::Levels::CurrentLevel = kNoLevel;
  Variables::Levels::LevelEnemies[kNoLevel] = int(world().findAllWithTag("EnemyParent").size());
  // CameraController stops following while this is true.
  Variables::Levels::IsLevelComplete = false;
  Variables::Player::ControlsEnabled = true;
  Variables::Player::ActionsEnabled = true;
  Variables::Camera::IsCameraOnPlayer = true;
  // There is no way out of the room to show.
  if (eng::Object* arrow = world().find("ArrowRight")) arrow->setActive(false);
}
