#include "scenes/story_flame_controller.h"

#include "platform/object.h"
#include "platform/physics/body.h"

void FlameController::onFirstFrame() {
  if (eng::Body* body = object().get<eng::Body>()) body->addImpulse({FlameAngle * FlameForce, 0});
}

void FlameController::onContactBegin(const eng::Contact&) {
  // Hidden at once, so the flame touches nothing more before it is removed at the end of
  // the frame.
  object().setActive(false);
  object().destroy();
}
