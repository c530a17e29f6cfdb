/*
 * Sets a knight's walking flag from his body's velocity, and on contact with the fire layer fires
 * his dying trigger, records the death and may change his layer.
 */
#include "scenes/story_knight_controller.h"

#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/render/animator.h"
#include "platform/world.h"

namespace {
constexpr const char* kWalkingFlag = "SoldierWalking";
constexpr const char* kDyingTrigger = "SoldierDying";
constexpr const char* kFireLayer = "EnemyProjectile";
}  // namespace

void KnightController::onFirstFrame() {
  amKnight = object().get<eng::Animator>();
  rbKnight = object().get<eng::Body>();
}

void KnightController::onFrame() {
  eng::Animator* animator = amKnight.get();
  eng::Body* body = rbKnight.get();
  if (!animator || !body) return;
  eng::Vec2 v = body->velocity();
  animator->setBool(kWalkingFlag, v.x != 0 || v.y != 0);
}

void KnightController::onContactBegin(const eng::Contact& collision) {
  if (collision.otherLayer != world().layers().index(kFireLayer)) return;
  // The death does not depend on the animator: a knight without one is still marked dead and still
  // changes layer.
  if (eng::Animator* animator = amKnight.get()) animator->setTrigger(kDyingTrigger);
  IsKnightDead = true;
  if (!LayerWhenDead.empty()) object().setLayer(world().layers().require(LayerWhenDead.name));
}
