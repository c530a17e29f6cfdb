#include "objects/rock_controller.h"

namespace {
constexpr float kLaunchTilt = -5;
constexpr float kLift = 0.7f;  // upward part of the launch impulse: a lob
constexpr float kMaxTilt = 45;
constexpr float kTiltStep = 1;  // degrees a frame
}  // namespace

void RockController::onFirstFrame() {
  TakeOff();
  if (eng::Object* zombie = goZombie3.get()) srZombie3 = zombie->get<eng::Sprite>();
  float d = SideOf(goZombie3.get());
  Face(-d, kLaunchTilt);  // unturned when thrown to the right: the rock's own way
  if (rb) rb->addImpulse({d, kLift});
}

void RockController::onFlightFrame() {
  if (!FallPastHalfUnit(srZombie3.get()) || angle >= kMaxTilt) return;
  Face(-SideOf(goZombie3.get()), angle);
  if (changeAngle) angle += kTiltStep;
}
