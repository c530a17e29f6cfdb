/*
 * Each button first runs FindObjects, which does its work once, then either toggles the sound or
 * fades out and switches scene in the fade's callback.
 */
#include "scenes/end_ui_controller.h"

#include "platform/object.h"
#include "platform/world.h"
#include "scenes/menu_screen_helpers.h"
#include "shared/sound_utils.h"

void EndUIController::onFirstFrame() {
  FindObjects();
  SoundUtils::ShowSoundState(imgMusic.get());
}

void EndUIController::FindObjects() {
  // The filled sceneSwitcher is the mark that the lookup has been done.
  if (sceneSwitcher) return;
  scFader = findSceneFader(world());
  if (eng::Object* button = btnMusic.get()) imgMusic = button->get<eng::Image>();
  sceneSwitcher.emplace(world());
}

void EndUIController::LeaveForMenu() {
  FindObjects();
  fadeOutThen(*this, scFader.get(), [this] { sceneSwitcher->GoToMenu(); });
}

void EndUIController::BtnSkip_Click() { LeaveForMenu(); }
void EndUIController::ButtonExitClick() { LeaveForMenu(); }

void EndUIController::ButtonMusicClick() {
  FindObjects();
  SoundUtils::ToggleSound(imgMusic.get());
}
