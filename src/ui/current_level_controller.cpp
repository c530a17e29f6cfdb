/*
 * Writes the shared level number into its label every frame, so a change shows without a call.
 */
#include "ui/current_level_controller.h"

#include "platform/object.h"
#include "shared/variables.h"

void CurrentLevelController::onFirstFrame() { txtLevel = object().get<eng::Label>(); }

void CurrentLevelController::onFrame() {
  if (txtLevel) txtLevel->text = utils.Get2DigitNumber(Variables::Levels::CurrentLevel);
}
