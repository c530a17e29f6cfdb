#include "objects/arrow_controller.h"

#include "platform/world.h"

namespace {
constexpr float kLaunchTilt = -5;  // nose slightly up
constexpr float kLift = 0.1f;      // upward part of the launch impulse
constexpr float kMaxTilt = 45;
constexpr float kTiltStep = 0.5f;  // degrees a physics step
}  // namespace

// The archer's facing is its sprite's flip: flipped, it looks and shoots left.
bool ArrowController::archerFacesLeft() const { return srArcher && srArcher->flipX; }

void ArrowController::onFirstFrame() {
  TakeOff();
  eng::Object* archer = goArcher.get();
  if (archer) srArcher = archer->get<eng::Sprite>();
  Face(archerFacesLeft() ? -1 : 1, kLaunchTilt);
  if (!archer || !rb) return;
  eng::Vec2 away = object().position().xy() - archer->position().xy();
  float length = away.length();
  if (length > 0) rb->addImpulse({away.x / length, kLift});
}

void ArrowController::onPhysicsStep() {
  if (!FallPastHalfUnit(srArcher.get()) || angle >= kMaxTilt) return;
  Face(archerFacesLeft() ? -1 : 1, angle);
  if (changeAngle) angle += kTiltStep;
}
