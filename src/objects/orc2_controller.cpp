#include "objects/orc2_controller.h"

#include "objects/enemy_parent_controller.h"
#include "platform/world.h"

namespace {
constexpr float kSwingInterval = 0.7f;
constexpr eng::Vec2 kDeflectLeft{-6, 4};  // the bubble thrown back by an orc facing left
constexpr float kFacingRight = 180;
}  // namespace

void Orc2Controller::onFrame() {
  if (!IsMoving) return;
  eng::Body* body = rb.get();
  if (!body) return;
  body->setVelocity({MoveSpeed, body->velocity().y});
  if (eng::Animator* animator = am.get()) animator->setBool("Walking", body->velocity().x != 0);
  object().setLocalRotation({0, MoveSpeed > 0 ? kFacingRight : 0.0f, 0});
}

void Orc2Controller::onPhysicsStep() {
  if (!EnableAttacking) return;
  AttackInterval -= world().time.fixedDeltaTime;
  if (AttackInterval > 0) return;
  AttackInterval = kSwingInterval;
  if (eng::Animator* animator = am.get()) animator->setBool("Attacking", true);
}

// The bubble's velocity is read as it was when it met the orc, before the contact pushed
// the light bubble along with the heavy orc; 0 counts as coming from the left.
void Orc2Controller::ListenSmallBubbleCollision(const eng::Contact& collision) {
  if (!hasLayer(collision, "SmallBubble")) return;
  bool fromRight = collision.otherVelocity.x < 0;
  bool facingLeft = object().localRotation().y == 0;
  if (fromRight != facingLeft) {
    eng::Object* bubble = collision.other.get();
    eng::Body* bubbleBody = bubble ? bubble->get<eng::Body>() : nullptr;
    if (bubbleBody) bubbleBody->setVelocity(facingLeft ? kDeflectLeft : eng::Vec2{-kDeflectLeft.x, kDeflectLeft.y});
    return;
  }
  IEnemyController::ListenSmallBubbleCollision(collision);
}
