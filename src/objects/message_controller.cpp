#include "objects/message_controller.h"

#include "objects/won_pop_up.h"
#include "platform/object.h"

namespace {
constexpr float kFontSize = 4;
constexpr float kRiseSpeed = 0.5f;  // units per second
constexpr float kLifetime = 1;      // seconds
}  // namespace

// The text is taken on the first frame, not at creation, so that the maker's Text,
// set right after making the object, is the one shown.
void MessageController::onFirstFrame() {
  if (!tm) tm = object().get<eng::WorldText>();
  if (tm) {
    tm->text = Text;
    tm->size = worldTextSize(kFontSize);
  }
  startRoutine(DestroyObject(object().ref(), kLifetime));
  rise.start(object());
}

void MessageController::onFrame() { ListenMovement(); }

eng::Routine MessageController::DestroyObject(eng::Ref<eng::Object> gameoObject, float delay) {
  return destroyAfter(gameoObject, delay);
}

void MessageController::ListenMovement() { rise.step(object(), kRiseSpeed); }
