#include "scenes/intro_ui_controller.h"

#include "platform/audio/audio.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/world.h"
#include "shared/fader_controller.h"
#include "shared/sound_utils.h"

namespace {
constexpr const char* kMusicPicture = "Sprites/UI/music";
constexpr const char* kNoMusicPicture = "Sprites/UI/no-music";
}  // namespace

void IntroUIController::onFirstFrame() {
  if (eng::Object* fader = world().find("Fader")) scFader = fader->get<FaderController>();
  if (btnMusic) imgMusic = btnMusic->get<eng::Image>();
  // The button shows the global volume, which the menu may have switched off.
  if (eng::Image* image = imgMusic.get()) {
    eng::Audio* audio = world().system<eng::Audio>();
    image->setPicture(audio && audio->volume() == 0 ? kNoMusicPicture : kMusicPicture);
  }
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
