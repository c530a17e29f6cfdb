/*
 * Moves a heart towards a point fixed on its first frame and destroys it there.
 */
#include "objects/heart_controller.h"

#include "platform/object.h"
#include "platform/world.h"

namespace {
constexpr float kRise = 1;       // units above the start
constexpr float kRiseSpeed = 1;  // units per second
}  // namespace

void HeartController::onFirstFrame() {
  StartPosition = object().position();
  EndPosition = StartPosition + eng::Vec3{0, kRise, 0};
}

void HeartController::onFrame() {
  object().setPosition(eng::moveTowards(object().position(), EndPosition, kRiseSpeed * world().time.deltaTime));
  // The path is vertical, so comparing the height alone is enough.
  if (object().position().y >= EndPosition.y) object().destroy();
}
