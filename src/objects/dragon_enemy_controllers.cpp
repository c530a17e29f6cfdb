/*
 * Runs two independent jobs in each physics step: a countdown that winds up an attack and ends in
 * the derived dragon's Shoot, and a glide home while its flag is set. Home is the position taken
 * in onStart. SendDragonBack only raises the flag; the glide lowers it once the dragon is near
 * enough.
 */
#include "objects/dragon_enemy_controllers.h"

#include <cmath>

#include "objects/enemy_throw.h"
#include "objects/flame_controllers.h"
#include "platform/world.h"

namespace {
constexpr float kWindUp = 0.45f;
constexpr float kGlideSpeed = 0.5f;  // units a second on the way back
constexpr float kHomeDistance = 0.5f;
constexpr eng::Vec2 kFlame1Spawn{1, -0.13f};     // x towards the side it walks
constexpr eng::Vec2 kFlame2Spawn{-2.5f, -0.13f};  // always to the left
constexpr float kVolley[] = {1, 1.5f, 2};        // Force of each flame of the big dragon's volley

float length(eng::Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
}  // namespace

void DragonEnemyController::onStart() { StartingPoint = object().position(); }

void DragonEnemyController::onPhysicsStep() {
  float step = world().time.fixedDeltaTime;
  if (EnableShooting && enemy_throw::CountDown(AttackInterval, step))
    enemy_throw::WindUp(*this, "Shoot", kWindUp, AttackInterval);
  if (EnableMoveTowardsStartingPoint) MoveTowardsStartingPoint();
}

// The position is set directly; the walk goes on meanwhile.
void DragonEnemyController::MoveTowardsStartingPoint() {
  eng::Vec3 at = object().position();
  eng::Vec3 way = StartingPoint - at;
  float left = length(way);
  float move = kGlideSpeed * world().time.fixedDeltaTime;
  // The last step lands exactly on the start, which also keeps a distance of zero out of the
  // division. Otherwise the step is a fraction of the way: at 0.02 s a step is 0.01 units, so with
  // 2 units left the dragon covers 0.005 of it.
  object().setPosition(left <= move ? StartingPoint : at + way * (move / left));
  // Measured after the move, so the glide can end in the same step that brings the dragon within
  // range.
  if (length(StartingPoint - object().position()) < kHomeDistance) EnableMoveTowardsStartingPoint = false;
}

void Dragon1EnemyController::Shoot() {
  // A speed of exactly 0 counts as positive, so the flame then appears at x +1.
  float d = MoveSpeed < 0 ? -1.0f : 1.0f;
  if (auto* flame = enemy_throw::ThrowProjectile<Flame1Controller>(*this, kFlameTemplate,
                                                                   {kFlame1Spawn.x * d, kFlame1Spawn.y}))
    flame->go = &object();
}

void Dragon2EnemyController::Shoot() {
  // The flames start from the same offset and differ only in Force; a throw that gives no flame
  // ends the volley.
  for (float force : kVolley) {
    eng::Object* flame = enemy_throw::Throw(*this, kFlameTemplate, kFlame2Spawn);
    if (!flame) return;
    flame->setLocalScale({1, 1, 1});
    if (auto* fire = flame->get<Flame2Controller>()) {
      fire->go = &object();
      fire->Force = force;
    }
  }
}

void SendDragonBack(eng::Object* enemyRoot) {
  // A missing root, "Enemy" child or dragon behaviour leaves everything as it is.
  eng::Object* enemy = enemyRoot ? enemyRoot->find("Enemy") : nullptr;
  if (auto* dragon = enemy ? enemy->get<DragonEnemyController>() : nullptr) dragon->EnableMoveTowardsStartingPoint = true;
}
