/*
 * Counts down to a throw while shooting is enabled, then hands the wind-up to the shared throwing
 * code with "ShootRock" as the call to make; ShootRock creates the rock.
 */
#include "objects/zombie3_enemy_controller.h"

#include "objects/enemy_throw.h"
#include "objects/rock_controller.h"
#include "platform/world.h"

namespace {
constexpr float kWindUp = 0.35f;
constexpr eng::Vec2 kSpawn{0.5f, -0.13f};
}  // namespace

void Zombie3EnemyController::onPhysicsStep() {
  if (!EnableShooting || !enemy_throw::CountDown(AttackInterval, world().time.fixedDeltaTime)) return;
  enemy_throw::WindUp(*this, "ShootRock", kWindUp, AttackInterval);
}

void Zombie3EnemyController::ShootRock() {
  // The side is read at the throw, not at the wind-up, and mirrors the spawn offset.
  float d = enemy_throw::SideOfVelocity(*this);
  if (auto* rock = enemy_throw::ThrowProjectile<RockController>(*this, kRockTemplate, {kSpawn.x * d, kSpawn.y}))
    rock->goZombie3 = &object();
}
