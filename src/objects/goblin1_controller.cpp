#include "objects/goblin1_controller.h"

#include "objects/enemy_throw.h"
#include "objects/weapon_controller.h"
#include "platform/world.h"

namespace {
constexpr float kWindUp = 0.45f;
constexpr eng::Vec2 kSpawn{0.5f, -0.13f};
}  // namespace

// Counted on frame time, after the walk; a goblin in the air throws on the first frame
// after it lands (vertical velocity exactly 0).
void Goblin1Controller::onUpdate() {
  if (!EnableAttacking || !enemy_throw::CountDown(AttackInterval, world().time.deltaTime)) return;
  eng::Body* body = rb.get();
  if (!body || body->velocity().y != 0) return;
  if (eng::Animator* animator = am.get()) animator->setBool("Attacking", true);
  invoke("ShootWeapon", kWindUp);
  AttackInterval = enemy_throw::kAttackReset;
}

void Goblin1Controller::ShootWeapon() {
  float d = enemy_throw::SideOfVelocity(*this);
  if (auto* weapon = enemy_throw::ThrowProjectile<WeaponController>(*this, kWeaponTemplate, {kSpawn.x * d, kSpawn.y}))
    weapon->goGoblin = &object();
}
