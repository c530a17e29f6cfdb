/*
 * Serves the two credits buttons, each of which runs the shared lookup first, so they work whether
 * or not the first frame has come.
 */
#include "scenes/credits_ui_controller.h"

#include "platform/object.h"
#include "platform/world.h"
#include "scenes/menu_screen_helpers.h"
#include "shared/sound_utils.h"

void CreditsUIController::onFirstFrame() {
  FindObjects();
  SoundUtils::ShowSoundState(imgMusic.get());
}

void CreditsUIController::FindObjects() {
  // The switcher doubles as the done mark, so later calls return here.
  if (sceneSwitcher) return;
  scFader = findSceneFader(world());
  if (eng::Object* button = btnMusic.get()) imgMusic = button->get<eng::Image>();
  sceneSwitcher.emplace(world());
}

void CreditsUIController::BtnBack_Click() {
  FindObjects();
  fadeOutThen(*this, scFader.get(), [this] { sceneSwitcher->GoToMenu(); });
}

void CreditsUIController::ButtonMusicClick() {
  FindObjects();
  SoundUtils::ToggleSound(imgMusic.get());
}
