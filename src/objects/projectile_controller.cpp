/*
 * Carries a projectile through flight, sticking and removal. onFrame checks the fall limit and
 * then gives the frame to the derived kind, while a platform contact freezes the body and
 * schedules the removal. TakeOff has to come before FallPastHalfUnit, since it stores the launch x
 * from which the distance is measured.
 */
#include "objects/projectile_controller.h"

#include <cmath>

#include "objects/enemy_throw.h"
#include "platform/world.h"

namespace {
constexpr float kStraightFlight = 0.5f;  // units flown before gravity takes hold
constexpr float kFallingGravity = 0.4f;
constexpr float kFacingLeft = 0;
constexpr float kFacingRight = 180;
constexpr float kBladeImpulse = 3;
constexpr float kFallenOut = 20;  // units below the launch height
}  // namespace

void ProjectileController::DestroyObject() { object().destroy(); }

void ProjectileController::onFrame() {
  // Launched at y = 2, it goes once below -18; before TakeOff has run launchY is 0, so the limit
  // is then -20.
  if (object().position().y < launchY - kFallenOut) {
    DestroyObject();
    return;
  }
  onFlightFrame();
}

void ProjectileController::ListenPlatformCollision(const eng::Contact& collision) {
  if (collision.otherLayer != world().layers().index("Platform")) return;
  // rb is empty until TakeOff, so a kind that has not called it still gets its own body here.
  if (eng::Body* body = rb ? rb.get() : object().get<eng::Body>()) {
    body->setVelocity({0, 0});
    body->setAngularVelocity(0);
    body->setFreezeX(true);
    body->setFreezeY(true);
    body->setFreezeRotation(true);
  }
  object().setLayer(world().layers().index("Ignored"));
  onStuck();
  invoke("DestroyObject", stickDelay);
}

float ProjectileController::SideOf(const eng::Object* thrower) {
  if (!thrower) return 1;
  if (const auto* walker = thrower->get<IEnemyController>()) return enemy_throw::SideOfVelocity(*walker);
  const eng::Body* body = thrower->get<eng::Body>();
  return body && body->velocity().x < 0 ? -1.0f : 1.0f;
}

void ProjectileController::TakeOff() {
  rb = object().get<eng::Body>();
  if (rb) rb->setGravityScale(0);
  startX = object().position().x;
  launchY = object().position().y;
}

bool ProjectileController::FallPastHalfUnit(const eng::Sprite* throwerSprite) {
  // Exactly half a unit still counts as straight: launched at x = 3, it flies on at 3.5 and falls
  // at 3.6.
  if (std::abs(object().position().x - startX) <= kStraightFlight || !throwerSprite) return false;
  if (rb) rb->setGravityScale(kFallingGravity);
  return true;
}

void ProjectileController::Face(float side, float tilt) {
  object().setLocalRotation({0, side > 0 ? kFacingRight : kFacingLeft, tilt});
}

// --- knife and weapon ---------------------------------------------------------------------

void ThrownBladeController::Launch(eng::Object* thrower) {
  TakeOff();
  float d = SideOf(thrower);
  Face(d, 0);
  if (rb) rb->addImpulse({kBladeImpulse * d, 0});
}

void ThrownBladeController::onFlightFrame() {
  TTL -= world().time.deltaTime;
  if (TTL <= 0) DestroyObject();
}
