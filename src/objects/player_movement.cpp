// The Hero's walking, jumping and firing.
#include <array>

#include "objects/player_controller.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/render/animator.h"
#include "platform/world.h"
#include "shared/game_data.h"
#include "shared/variables.h"

namespace {
constexpr float kJumpVelocity = 5.5f;
// A jump pressed this long before he lands happens as he lands.
constexpr double kJumpBufferSeconds = 0.1;
// Standing on something and not rising away from it faster than this is being on the
// ground: the solver's jitter on a step's edge or at a wall stays far below it, and a
// jump leaves at 5.5.
constexpr float kGroundedRiseSpeed = 0.5f;
constexpr float kBubbleSpeed = 6;
constexpr float kFacingLeftDegrees = 180;
constexpr std::array<float, 3> kAutoBubbleDelays{0.5f, 1.0f, 1.5f};
constexpr const char* kSmallBubbleTemplate = "Prefabs/Objects/SmallBubble";
constexpr const char* kWalkingFlag = "PlayerWalking";
constexpr const char* kFiringTrigger = "PlayerFiring";
}  // namespace

std::vector<std::string> PlayerController::Spawns() {
  std::vector<std::string> out = ContactSpawns();
  out.push_back(kSmallBubbleTemplate);
  return out;
}

bool PlayerController::PlayerMayAct() {
  using P = Variables::Player;
  using UI = Variables::UI;
  return P::ActionsEnabled && P::ControlsEnabled && !UI::IsExitScreenOpen && !UI::IsMarketOpen &&
         !UI::IsGamePaused;
}

void PlayerController::ListenFire() {
  if (world().input.pressed(eng::Key::E)) FireBubbleWithInterval();
}

void PlayerController::ListenJumb() {
  if (world().input.pressed(eng::Key::Space)) Jumb();
  eng::Body* body = rb.get();
  if (!body) return;
  Variables::Player::IsGrounded = body->standsOnSomething() && body->velocity().y <= kGroundedRiseSpeed;
  // A jump asked for just before landing happens now that he stands.
  if (Variables::Player::IsGrounded && world().time.time <= jumpWantedUntil) {
    jumpWantedUntil = -1;
    Jumb();
  }
}

void PlayerController::ListenMovement() {
  if (Variables::Player::MovePlayerRight) MoveRight();
  eng::Body* body = rb.get();
  eng::Animator* animator = am.get();
  if (body && animator)
    animator->setBool(kWalkingFlag, body->velocity().x != 0 && Variables::Player::IsGrounded);
}

void PlayerController::MoveRight() {
  if (eng::Body* body = rb.get()) body->setVelocity({Variables::Player::MoveSpeed, body->velocity().y});
  object().setRotation(eng::Vec3{0, 0, 0});
}

void PlayerController::MoveLeft() {
  if (eng::Body* body = rb.get()) body->setVelocity({-Variables::Player::MoveSpeed, body->velocity().y});
  object().setRotation(eng::Vec3{0, kFacingLeftDegrees, 0});
}

void PlayerController::StopMovement() {
  if (eng::Body* body = rb.get()) body->setVelocity({0, body->velocity().y});
}

void PlayerController::Jumb() {
  if (!PlayerMayAct()) return;
  if (!Variables::Player::IsGrounded) {
    jumpWantedUntil = world().time.time + kJumpBufferSeconds;
    return;
  }
  jumpWantedUntil = -1;
  if (eng::Body* body = rb.get()) body->setVelocity({body->velocity().x, kJumpVelocity});
}

void PlayerController::FireBubbleWithInterval() {
  GameData* data = GameData::Data;
  if (!PlayerMayAct() || !data) return;
  // The game clock in single precision, as the shot timer keeps it.
  float now = static_cast<float>(world().time.time);
  if (now > Variables::Player::LastPressedButton + data->ShootInterval) {
    FireBubble();
    Variables::Player::LastPressedButton = now;
  }
}

void PlayerController::FireBubble() {
  if (eng::Animator* animator = am.get()) {
    animator->setBool(kWalkingFlag, false);
    animator->setTrigger(kFiringTrigger);
  }
  eng::Object& bubble = world().instantiate(kSmallBubbleTemplate, object().position());
  eng::Body* body = bubble.get<eng::Body>();
  if (!body) body = bubble.getInChildren<eng::Body>();
  if (!body) return;
  bool facingRight = object().rotation().y == 0;
  body->setVelocity({facingRight ? kBubbleSpeed : -kBubbleSpeed, 0});
}

void PlayerController::FireBubbles() {
  for (float delay : kAutoBubbleDelays) startRoutine(FireAutoBubble(delay));
}

eng::Routine PlayerController::FireAutoBubble(float delayTime) {
  co_await eng::wait(delayTime);
  FireBubble();
}
