/*
 * Walks the princess by rewriting her horizontal speed on each frame while IsMoving is set;
 * otherwise it only clears the walking flag.
 */
#include "scenes/story_princess_controller.h"

#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/render/animator.h"

namespace {
constexpr const char* kWalkingFlag = "Walking";
constexpr float kFacingRightDegrees = 180;
}  // namespace

void PrincessController::onFirstFrame() {
  am = object().get<eng::Animator>();
  rb = object().get<eng::Body>();
}

void PrincessController::onFrame() {
  eng::Animator* animator = am.get();
  if (!IsMoving) {
    if (animator) animator->setBool(kWalkingFlag, false);
    return;
  }
  if (eng::Body* body = rb.get()) {
    // The vertical speed is passed through unchanged, so walking does not cancel a fall.
    body->setVelocity({MoveSpeed, body->velocity().y});
    if (animator) animator->setBool(kWalkingFlag, body->velocity().x != 0);
  }
  // A turn about y: MoveSpeed 3 gives 180 degrees, -3 gives 0.
  object().setLocalRotation({0, MoveSpeed > 0 ? kFacingRightDegrees : 0, 0});
}
