/*
 * Carries out the intro's buttons. The first frame finds the fader and builds the scene switcher;
 * skip and exit do nothing until both are there, and change the scene only in the callback handed
 * to the fade-out. The sound button needs neither of them.
 */
#include "scenes/intro_ui_controller.h"

#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/world.h"
#include "shared/fader_controller.h"
#include "shared/sound_utils.h"

void IntroUIController::onFirstFrame() {
  if (eng::Object* fader = world().find("Fader")) scFader = fader->get<FaderController>();
  if (btnMusic) imgMusic = btnMusic->get<eng::Image>();
  SoundUtils::ShowSoundState(imgMusic.get());
  sceneSwitcher.emplace(world());
}

void IntroUIController::BtnSkip_Click() {
  FaderController* fader = scFader.get();
  if (!fader || !sceneSwitcher) return;
  startRoutine(fader->FadeOut([this] { sceneSwitcher->GoToLevel1(); }));
}

void IntroUIController::ButtonExitClick() {
  FaderController* fader = scFader.get();
  if (!fader || !sceneSwitcher) return;
  startRoutine(fader->FadeOut([this] { sceneSwitcher->GoToMenu(); }));
}

void IntroUIController::ButtonMusicClick() { SoundUtils::ToggleSound(imgMusic.get()); }
