/*
 * Runs the archer's attack clock on physics steps; when it runs out, a wind-up starts that names
 * ShootArrow as the delayed call.
 */
#include "objects/archer1_controller.h"

#include "objects/arrow_controller.h"
#include "objects/enemy_throw.h"
#include "platform/world.h"

namespace {
constexpr float kWindUp = 0.45f;
constexpr eng::Vec2 kSpawn{0.5f, -0.13f};  // x towards the side it faces
}  // namespace

void Archer1Controller::onPhysicsStep() {
  if (!EnableShooting || !enemy_throw::CountDown(AttackInterval, world().time.fixedDeltaTime)) return;
  enemy_throw::WindUp(*this, "ShootArrow", kWindUp, AttackInterval);
}

void Archer1Controller::ShootArrow() {
  // Facing left mirrors the spawn offset from 0.5 to -0.5; without a sprite the archer shoots
  // right.
  float d = sr && sr->flipX ? -1.0f : 1.0f;
  if (auto* arrow = enemy_throw::ThrowProjectile<ArrowController>(*this, kArrowTemplate,
                                                                  {kSpawn.x * d, kSpawn.y}))
    arrow->goArcher = &object();
}
