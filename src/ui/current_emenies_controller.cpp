#include "ui/current_emenies_controller.h"

#include "platform/object.h"
#include "shared/variables.h"

void CurrentEmeniesController::onFirstFrame() { txtEnemies = object().get<eng::Label>(); }

void CurrentEmeniesController::onFrame() {
  if (!txtEnemies) return;
  // A level missing from the table has no enemies to count.
  auto it = Variables::Levels::LevelEnemies.find(Variables::Levels::CurrentLevel);
  int left = it == Variables::Levels::LevelEnemies.end() ? 0 : it->second;
  txtEnemies->text = utils.Get2DigitNumber(left);
}
