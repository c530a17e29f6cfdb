// Every big bubble, empty or holding a trapped enemy: it rises slowly, drifts towards
// magnet markers, stops at limit markers and near the top of the level picture, expires
// after its time to live (red in its last seconds), and pops together with every bubble
// that touches it.
//
// The component sits on the bubble's "Body"; the bubble root's children are the top part,
// "Body" (index 1) and "Trigger". For an enemy bubble the root is the enemy's "Bubble"
// child, so the enemy parent object is the body's grandparent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "objects/bubble_pop_info.h"
#include "objects/i_bubble_trigger_controller.h"
#include "objects/reward.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/registry.h"
#include "platform/render/sprite.h"

class EnemyParentController;

class IBubbleController : public eng::Component {
 public:
  bool IsTTLEnabled = true;  // whether the bubble expires; scene data may switch it off
  bool IsPoped = false;      // set once, when popped; a popped bubble never pops again
  // The chain this bubble started or joined, itself included.
  int32_t bubblesPopedCount = 0;
  int32_t bubblesPopedScore = 0;
  int32_t enemyBubblesPopedCount = 0;
  int32_t enemyBubblesWithRewardsPopedCount = 0;
  bool isEnemyBubble = false;
  eng::Ref<eng::Sprite> sr;               // the body's sprite
  eng::Ref<eng::Sprite> srImgBackground;  // the level picture ("ImgBackground")
  eng::Ref<eng::Body> rb;
  float timeToLive = 20;  // seconds; read and written through TimeToLive
  int32_t failSafe = 100;  // call budget of PopAllBubblesConnected
  eng::Ref<eng::Object> goBubbleMagnet, goEnemyBubbleMagnet, goEnemyBubbleLimit, goBubbleLimit;
  std::string bubbleSpritePath, redBubbleSpritePath;

  virtual float TimeToLive() const { return timeToLive; }
  virtual void TimeToLive(float seconds) { timeToLive = seconds; }

  // Pops this bubble and, when asked, every bubble connected to it; the counts of the
  // chain as this bubble sees them afterwards.
  BubblePopInfo PopBubble(bool popBubblesConnected);
  // Pops the unpopped bubbles in the connection list of `goBigBuggle`, depth first, and
  // adds their counts to this bubble's.
  void PopAllBubblesConnected(eng::Object* goBigBuggle);
  // The connection list of a bubble body (a new empty one for no body).
  BubbleList GetBubblesConnected(eng::Object* goBigBubbleBody) const;
  // Takes this body out of the connection lists of the bubbles it lists.
  void UpdateAttachedBubbles();
  // An enemy bubble whose time ran out: the enemy walks again, the bubble waits hidden.
  void ReleaseEnemy();

  // --- kinds
  virtual std::optional<Reward> GetReward() { return std::nullopt; }
  virtual void onRelease() {}
  virtual void onPopBubble() {}

  // --- the frame's steps, in their order
  void UpdateTimeToLive();
  void PopBubbleWhenTTL();
  void MakeBubbleRed();
  void StopBubbleWhenNearTop();
  void MoveTowardsBubbleMagnet();
  void MoveTowardsEnemyBubbleMagnet();
  void MoveTowardsEnemyBubbleLimit();
  void MoveTowardsBubbleLimit();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("IsTTLEnabled", &C::IsTTLEnabled, "the bubble expires after its time to live");
    c.field("IsPoped", &C::IsPoped);
    c.field("bubblesPopedCount", &C::bubblesPopedCount);
    c.field("bubblesPopedScore", &C::bubblesPopedScore);
    c.field("enemyBubblesPopedCount", &C::enemyBubblesPopedCount);
    c.field("enemyBubblesWithRewardsPopedCount", &C::enemyBubblesWithRewardsPopedCount);
    c.field("isEnemyBubble", &C::isEnemyBubble);
  }

 protected:
  // Every bubble is worth 0 points.
  virtual int32_t Points() const { return 0; }
  // The creation step: sprites, body, markers and the two sprite paths.
  void onCreate() override;
  // Switched on (also each time an enemy is trapped again): a fresh life, rising.
  void onEnable() override;
  void onFrame() override;

  // The body's grandparent's EnemyParentController, if any.
  EnemyParentController* enemyParent() const;

 private:
  bool isEmptyKind() const;
  void moveTowards(const eng::Object& marker);
  void stopRisingAbove(const eng::Object& marker);
};
