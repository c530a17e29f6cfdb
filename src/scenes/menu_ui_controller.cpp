/*
 * Turns the main menu's button presses into scene changes, a sound toggle or quitting. Handlers
 * that need the scene's objects call FindObjects first, so whichever of them or onFirstFrame runs
 * first does the lookup.
 */
#include "scenes/menu_ui_controller.h"

#include "platform/object.h"
#include "platform/services/app_facts.h"
#include "platform/world.h"
#include "scenes/menu_screen_helpers.h"
#include "shared/sound_utils.h"

void MenuUIController::onFirstFrame() {
  FindObjects();
  SoundUtils::ShowSoundState(imgMusic.get());
}

void MenuUIController::FindObjects() {
  // sceneSwitcher doubles as the mark that the lookup is done, so later calls return here.
  if (sceneSwitcher) return;
  scFader = findSceneFader(world());
  sceneSwitcher.emplace(world());
  if (eng::Object* button = btnMusic.get()) imgMusic = button->get<eng::Image>();
}

void MenuUIController::ButtonScreenClick() {
  FindObjects();
  fadeOutThen(*this, scFader.get(), [this] { sceneSwitcher->GoToIntroFromMenu(); });
}

void MenuUIController::ButtonMusicClick() {
  FindObjects();
  SoundUtils::ToggleSound(imgMusic.get());
}

void MenuUIController::ButtonCreditsClick() {
  FindObjects();
  fadeOutThen(*this, scFader.get(), [this] { sceneSwitcher->GoToCredits(); });
}

void MenuUIController::ButtonExitClick() {
  if (auto* app = world().system<eng::AppFacts>()) app->quit();
}
