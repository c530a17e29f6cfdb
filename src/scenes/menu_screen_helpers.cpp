/*
 * Finds the fader by its object name and hands a screen's next step to the fade routine, which the
 * owner component runs.
 */
#include "scenes/menu_screen_helpers.h"

#include "platform/object.h"
#include "platform/world.h"
#include "shared/fader_controller.h"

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
