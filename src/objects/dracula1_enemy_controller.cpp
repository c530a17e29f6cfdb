#include "objects/dracula1_enemy_controller.h"

#include <cmath>

#include "platform/world.h"

namespace {
constexpr float kWakeDistance = 10;
constexpr float kJumpInterval = 3;
constexpr float kJumpSpeed = 7;
constexpr float kAtRest = 0.00001f;
}  // namespace

void Dracula1EnemyController::onStart() { IsMoving = false; }

void Dracula1EnemyController::onPhysicsStep() {
  if (!isEnabled) {
    eng::Object* hero = goPlayer.get();
    if (!hero || (hero->position().xy() - object().position().xy()).length() > kWakeDistance) return;
    IsMoving = true;
    isEnabled = true;
  }
  JumbTime -= world().time.fixedDeltaTime;
  if (JumbTime >= 0) return;
  if (eng::Body* body = rb.get()) body->setVelocity({body->velocity().x, kJumpSpeed});
  JumbTime = kJumpInterval;
  if (eng::Animator* animator = am.get()) animator->setBool("Jumbing", true);
}

void Dracula1EnemyController::onCollision(const eng::Contact& collision) { ListenPlatformCollision(collision); }

// A walking vampire lands with its walking speed kept, so only the vertical speed can
// tell that it has come down; the whole velocity would never be still while it walks.
void Dracula1EnemyController::ListenPlatformCollision(const eng::Contact& collision) {
  if (!hasLayer(collision, "Platform")) return;
  eng::Body* body = rb.get();
  if (body && std::abs(body->velocity().y) < kAtRest)
    if (eng::Animator* animator = am.get()) animator->setBool("Jumbing", false);
}
