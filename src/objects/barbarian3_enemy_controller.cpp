#include "objects/barbarian3_enemy_controller.h"

#include <cmath>

#include "objects/enemy_throw.h"
#include "objects/knife_controller.h"
#include "platform/world.h"

namespace {
constexpr float kReach = 5;  // the Hero this close is charged
constexpr float kHop = 2.5f;
constexpr float kFirstKnife = 0.1f, kSecondKnife = 0.5f, kChargeEnd = 1.3f;
constexpr eng::Vec2 kSpawn{0.5f, -0.43f};
}  // namespace

// While the Hero is out of reach the countdown keeps falling, so the charge comes at the
// first step he is within reach.
void Barbarian3EnemyController::onPhysicsStep() {
  if (!EnableAttacking) return;
  if (enemy_throw::CountDown(AttackInterval, world().time.fixedDeltaTime) && HeroWithinReach()) Charge();
}

bool Barbarian3EnemyController::HeroWithinReach() const {
  eng::Object* hero = goPlayer.get();
  if (!hero) return false;
  eng::Vec3 d = hero->position() - object().position();
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) <= kReach;
}

void Barbarian3EnemyController::Charge() {
  IsMoving = true;
  MoveSpeed *= 2;
  if (eng::Body* body = rb.get()) body->setVelocity({body->velocity().x, kHop});
  AttackInterval = enemy_throw::kAttackReset;
  if (eng::Animator* animator = am.get()) animator->setBool("Attacking", true);
  invoke("ShootWeapon", kFirstKnife);
  invoke("ShootWeapon", kSecondKnife);
  invoke("ResetMoveSpped", kChargeEnd);
}

void Barbarian3EnemyController::ShootWeapon() {
  float d = enemy_throw::SideOfVelocity(*this);
  if (auto* knife = enemy_throw::ThrowProjectile<KnifeController>(*this, kKnifeTemplate, {kSpawn.x * d, kSpawn.y}))
    knife->goBarbarian3 = &object();
}

// A turn during the charge changes only the sign, so halving brings the walking speed back.
void Barbarian3EnemyController::ResetMoveSpped() { MoveSpeed /= 2; }
