/*
 * Fetches the animator and body on the first frame, then sets the moving flag from the body's
 * velocity on each later update.
 */
#include "scenes/story_dragon_controller.h"

#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/render/animator.h"

namespace {
constexpr const char* kMovingFlag = "DragonMoving";
}  // namespace

void DragonController::onFirstFrame() {
  am = object().get<eng::Animator>();
  rb = object().get<eng::Body>();
}

void DragonController::onFrame() {
  eng::Animator* animator = am.get();
  eng::Body* body = rb.get();
  if (!animator || !body) return;
  eng::Vec2 v = body->velocity();
  // An exact test: even 0.001 along y counts as moving.
  animator->setBool(kMovingFlag, v.x != 0 || v.y != 0);
}
