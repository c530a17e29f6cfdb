// The Hero: walking at the speed in use, guarded jumps, rate-limited firing, the scripted
// walk, his three sounds (player_controller.cpp, player_movement.cpp) and everything he
// touches: coins, potions, deadly layers, bubbles to bounce on or pop, bridges
// (player_contacts.cpp).
//
// The object carries an Animator (flag "PlayerWalking", trigger "PlayerFiring"), a Body,
// a Sprite and the children "Bubble", "AuBubbleJumb", "AuEnemyPop" and "AuBubblePop".
// He faces right unturned and left when turned 180 degrees about y. His parent holds the
// dying figure "PlayerDying", which takes his place at a deadly contact.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace eng {
class Animator;
class Body;
class Object;
class Sprite;
}  // namespace eng

class PlayerController : public eng::Component {
 public:
  bool IsCollisionEnabled = true;
  eng::Vec3 InitPosition{-9, -1.284854f, 0};   // where a level places him, outside on the left
  eng::Vec3 StartPosition{-5, -1.284854f, 0};  // where his walk-in ends

  // --- every frame, in this order
  void ListenFire();
  void ListenJumb();
  void ListenMovement();

  // --- commands (the level controls, the level and story scenes)
  void MoveRight();
  void MoveLeft();
  void StopMovement();
  void Jumb();
  void FireBubbleWithInterval();
  void FireBubble();
  void FireBubbles();
  eng::Routine FireAutoBubble(float delayTime);

  void PlayAudioBubbleJumb();
  void PlayAudioEnemyPop();
  void PlayAudioBubblePop();
  eng::Routine DestroyObject(eng::Ref<eng::Object> target, float delayTime);

  // --- contacts
  void ListenCoinCollision(const eng::Contact& collision);
  void ListenEnemyCollision(const eng::Contact& collision);
  void ListenBubbleCollision(const eng::Contact& collision);
  void ListenBridgeCollision(const eng::Contact& collision);
  void ListenBridgeExitCollision(const eng::Contact& collision);
  // Throws the named coins ("BronzeCoin", ...) out of the touched object in a fan.
  void ThrowCoins(const std::vector<std::string>& Items, const eng::Contact& collision);

  // What he makes during play: his shot, the pop-ups and coins of his contacts (checked
  // when a scene with him loads).
  static std::vector<std::string> Spawns();
  static std::vector<std::string> ContactSpawns();
  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.spawns(PlayerController::Spawns());
    c.field("IsCollisionEnabled", &C::IsCollisionEnabled, "contacts are handled at all");
    c.field("InitPosition", &C::InitPosition, "where the level places the Hero at its start");
    c.field("StartPosition", &C::StartPosition, "where his walk-in ends");
    c.op("MoveRight", &C::MoveRight);
    c.op("MoveLeft", &C::MoveLeft);
    c.op("StopMovement", &C::StopMovement);
    c.op("Jumb", &C::Jumb);
    c.op("FireBubbleWithInterval", &C::FireBubbleWithInterval);
    c.op("FireBubble", &C::FireBubble);
    c.op("FireBubbles", &C::FireBubbles);
    c.op("PlayAudioBubbleJumb", &C::PlayAudioBubbleJumb);
    c.op("PlayAudioEnemyPop", &C::PlayAudioEnemyPop);
    c.op("PlayAudioBubblePop", &C::PlayAudioBubblePop);
  }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onContactBegin(const eng::Contact& collision) override;
  void onContactEnd(const eng::Contact& collision) override;

 private:
  // Neither a screen (pause, market, exit) nor the level keeps the player's hands off.
  static bool PlayerMayAct();
  void PlayChildSound(const char* childName, float fromSeconds = 0);
  void PickUpCoin(eng::Object& coin, const eng::Contact& collision);
  void PickUpPotion(eng::Object& potion, const eng::Contact& collision);
  static void HideAndVoid(eng::Object& item);
  // The dying figure passes through the water that killed him.
  void SinkThroughWater(eng::Object& goPlayerDying, const eng::Contact& collision);

  eng::Ref<eng::Animator> am;
  eng::Ref<eng::Body> rb;
  eng::Ref<eng::Sprite> sr;
  bool CheckEnemyCollision = true;
  eng::Ref<eng::Object> goBubble;
  // Game clock until which a jump pressed in the air is still wanted (he only ever jumps
  // from the ground; this lets one pressed just before landing count).
  double jumpWantedUntil = -1;
};
