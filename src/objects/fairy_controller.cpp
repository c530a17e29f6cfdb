/*
 * Moves the fairy in two independent ways, each with its own flag: walking sets her body's
 * velocity, carrying sets her position directly. The potion is created on her first frame and
 * placed under her again after each step of the first leg. Two flags record the points reached,
 * and the second one ends in her removal.
 */
#include "objects/fairy_controller.h"

#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/render/animator.h"
#include "platform/render/sprite.h"
#include "platform/world.h"

namespace {
constexpr const char* kPotion = "Prefabs/Objects/HastePotion";
constexpr float kPotionBelow = 0.5f;  // the potion hangs this far under her
constexpr float kFlightSpeed = 2;     // units per second on her two legs
constexpr float kFacingRight = 180;   // degrees about the vertical axis
}  // namespace

std::vector<std::string> FairyController::Spawns() { return {kPotion}; }

void FairyController::onFirstFrame() {
  rb = object().get<eng::Body>();
  am = object().get<eng::Animator>();
  sr = object().get<eng::Sprite>();
  if (!GivePotion) return;
  eng::Vec3 at = object().position();
  eng::Object& potion = world().instantiate(kPotion, {at.x, at.y - kPotionBelow, at.z});
  goPotion = potion.ref();
  rbPotion = potion.get<eng::Body>();
  // Without gravity the potion stays where carryPotion puts it; with it, the potion would also
  // fall between frames.
  if (eng::Body* body = rbPotion.get()) body->setGravityScale(0);
}

void FairyController::onFrame() {
  walk();
  if (GivePotion) carryPotion();
}

void FairyController::walk() {
  eng::Animator* animator = am.get();
  if (!IsMoving) {
    if (animator) animator->setBool("Walking", false);
    return;
  }
  eng::Body* body = rb.get();
  // Only the horizontal speed is replaced, so a fall or rise goes on.
  if (body) body->setVelocity({MoveSpeed, body->velocity().y});
  if (animator) animator->setBool("Walking", body && body->velocity().x != 0);
  object().setLocalRotation({0, MoveSpeed > 0 ? kFacingRight : 0, 0});
}

void FairyController::carryPotion() {
  float step = kFlightSpeed * world().time.deltaTime;
  if (!hasReachedEndPotition) {
    object().setPosition(eng::moveTowards(object().position(), endPotition, step));
    eng::Vec3 at = object().position();
    if (eng::Object* potion = goPotion.get()) potion->setPosition(eng::Vec3{at.x, at.y - kPotionBelow, at.z});
    // The exact comparison relies on the last moveTowards step landing on the target itself.
    if (object().position() == endPotition) hasReachedEndPotition = true;
  }
  if (hasReachedEndPotition && !hasReachedFinalPotition) {
    object().setPosition(eng::moveTowards(object().position(), finalPotition, step));
    // From here on the potion is no longer moved with her, and gravity takes it down.
    if (eng::Body* body = rbPotion.get()) body->setGravityScale(1);
    if (eng::Sprite* sprite = sr.get()) sprite->flipX = true;
    if (object().position() == finalPotition) hasReachedFinalPotition = true;
  }
  if (hasReachedFinalPotition) object().destroy();
}
