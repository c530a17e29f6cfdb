/*
 * Starts a routine on the first frame that waits 0.17 seconds and then destroys the object.
 */
#include "objects/bubble_pop_controller.h"

#include "platform/object.h"

namespace {
constexpr float kShownSeconds = 0.17f;
}

void BubblePopController::onFirstFrame() { startRoutine(removeLater()); }

eng::Routine BubblePopController::removeLater() {
  co_await eng::wait(kShownSeconds);
  object().destroy();
}
