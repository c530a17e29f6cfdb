#include "objects/water_block_controller.h"

#include "platform/object.h"
#include "platform/physics/body.h"

namespace {
constexpr float kDriftPerStep = 0.01f;  // units left each physics step
}  // namespace

void WaterBlockController::onPhysicsStep() {
  eng::Vec3 at = object().position();
  at.x -= kDriftPerStep;
  eng::Body* body = object().get<eng::Body>();
  if (at.x <= EndPositionX) {
    at.x = StartPositionX;
    object().setPosition(at);
  } else if (body && body->isKinematic() && body->simulated()) {
    body->movePosition(at.xy());  // there by the end of this step, at the speed that carries a load
  } else {
    object().setPosition(at);
  }
}
