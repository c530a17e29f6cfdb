#include "scenes/menu_screen_helpers.h"

#include "platform/audio/audio.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/world.h"
#include "shared/fader_controller.h"

namespace {
constexpr const char* kMusicPicture = "Sprites/UI/music";
constexpr const char* kNoMusicPicture = "Sprites/UI/no-music";
}  // namespace

eng::Ref<FaderController> findSceneFader(eng::World& world) {
  eng::Object* fader = world.find("Fader");
  return fader ? fader->get<FaderController>() : nullptr;
}

void fadeOutThen(eng::Component& owner, FaderController* fader, std::function<void()> next) {
  if (fader) {
    owner.startRoutine(fader->FadeOut(std::move(next)));
  } else {
    next();
  }
}

void showMusicState(eng::Image* imgMusic) {
  if (!imgMusic) return;
  auto* audio = imgMusic->world().system<eng::Audio>();
  bool silent = audio && audio->volume() == 0;
  imgMusic->setPicture(silent ? kNoMusicPicture : kMusicPicture);
}
