/*
 * Runs a bubble's life from the moment it is switched on: each frame it ages, expires or reddens,
 * and then drifts. An expired empty bubble pops alone, while one holding an enemy frees it through
 * the EnemyParentController two levels up. Popping spreads through the connection lists kept by
 * the sibling "Trigger" objects, and each popped bubble returns its totals to the one that popped
 * it. Those lists are shared, so a popped or released bubble takes itself out of its neighbours'
 * lists.
 */
#include "objects/i_bubble_controller.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "objects/big_bubble_controller.h"
#include "objects/enemy_parent_controller.h"
#include "platform/world.h"

namespace {
constexpr float kLifeSeconds = 20;
constexpr float kRisingGravityScale = -0.05f;
constexpr float kRedFrom = 2;  // the red window of the time to live, both ends included
constexpr float kRedTo = 3;
constexpr float kTopMargin = 1;       // stop rising this far below the picture's top edge
constexpr float kMagnetSpeed = 1.1f;  // units per second towards a magnet
constexpr int32_t kFailSafe = 100;

constexpr const char* kEmptyTag = "EmptyBubble";
constexpr const char* kEmptySprite = "Sprites/Objects/Bubble/bubble001";
constexpr const char* kEmptyRedSprite = "Sprites/Objects/Bubble/red-bubble001";
constexpr const char* kClone = "(Clone)";

eng::Vec3 stepTowards(eng::Vec3 from, eng::Vec3 to, float maxStep) {
  eng::Vec3 d = to - from;
  float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // Returning the target itself avoids overshooting, and the zero test avoids a division by zero.
  // Otherwise the difference is scaled down: 3 units away with a maxStep of 0.5, the factor is 1/6
  // and the move is 0.5.
  if (length <= maxStep || length == 0) return to;
  return from + d * (maxStep / length);
}

std::string withoutClone(std::string name) {
  const std::string clone = kClone;
  // Removes each occurrence, so "Goblin1(Clone)" becomes "Goblin1".
  for (size_t at = name.find(clone); at != std::string::npos; at = name.find(clone)) name.erase(at, clone.size());
  return name;
}
}  // namespace

void IBubbleController::onCreate() {
  sr = object().get<eng::Sprite>();
  rb = object().get<eng::Body>();
  eng::World& w = world();
  if (eng::Object* background = w.find("ImgBackground")) srImgBackground = background->get<eng::Sprite>();
  goBubbleMagnet = w.find("BubbleMagnet");
  goEnemyBubbleMagnet = w.find("EnemyBubbleMagnet");
  goEnemyBubbleLimit = w.find("EnemyBubbleLimit");
  goBubbleLimit = w.find("BubbleLimit");
  // An empty bubble has fixed pictures and returns early, since it has no enemy to name them
  // after.
  if (object().compareTag(kEmptyTag)) {
    bubbleSpritePath = kEmptySprite;
    redBubbleSpritePath = kEmptyRedSprite;
    return;
  }
  eng::Object* parent = object().parent();
  eng::Object* enemyRoot = parent ? parent->parent() : nullptr;
  // The enemy object's name doubles as its sprite folder, so renaming the object changes which
  // pictures are looked up.
  std::string kind = enemyRoot ? withoutClone(enemyRoot->name()) : std::string();
  bubbleSpritePath = "Sprites/Characters/" + kind + "/Bubbled_001";
  redBubbleSpritePath = "Sprites/Characters/" + kind + "/BubbledRed_001";
}

void IBubbleController::onEnable() {
  // Set through the virtual setter, so a kind that overrides it sees the fresh life too.
  TimeToLive(kLifeSeconds);
  if (eng::Body* body = rb.get()) body->setGravityScale(kRisingGravityScale);
}

void IBubbleController::onFrame() {
  if (IsTTLEnabled) {
    UpdateTimeToLive();
    PopBubbleWhenTTL();
    // After a release the time left is 0 or below, outside the red window, so this step does not
    // undo the normal picture that ReleaseEnemy restored.
    MakeBubbleRed();
  }
  StopBubbleWhenNearTop();
  MoveTowardsBubbleMagnet();
  MoveTowardsEnemyBubbleMagnet();
  MoveTowardsEnemyBubbleLimit();
  MoveTowardsBubbleLimit();
}

// --- life -------------------------------------------------------------------------------

void IBubbleController::UpdateTimeToLive() { TimeToLive(TimeToLive() - world().time.deltaTime); }

// "Exactly the empty kind": a kind derived from the empty bubble would hold an enemy.
bool IBubbleController::isEmptyKind() const { return typeid(*this) == typeid(BigBubbleController); }

void IBubbleController::PopBubbleWhenTTL() {
  if (TimeToLive() > 0) return;
  if (isEmptyKind()) {
    // Expiry takes only this bubble; its neighbours stay.
    PopBubble(false);
  } else {
    ReleaseEnemy();
  }
}

// Nothing turns the bubble back: it stays red until it pops or is released.
void IBubbleController::MakeBubbleRed() {
  float left = TimeToLive();
  // With a life of 20 seconds the bubble turns red after about 17.
  if (left < kRedFrom || left > kRedTo) return;
  if (eng::Sprite* sprite = sr.get()) sprite->setPicture(redBubbleSpritePath);
}

// --- rising and drifting ------------------------------------------------------------------

void IBubbleController::StopBubbleWhenNearTop() {
  eng::Sprite* sprite = sr.get();
  eng::Sprite* background = srImgBackground.get();
  if (!sprite || !background) return;
  eng::Body* body = rb.get();
  // A bubble that has stopped rising stays stopped whatever the pictures' edges say; the
  // pictures are measured only while it rises (most bubbles afloat wait at the top).
  if (body && body->gravityScale == 0) {
    body->setGravityScale(0);
    return;
  }
  // With the picture's top edge at 5, the rise ends once the bubble's top edge is above 4.
  if (sprite->bounds().top() > background->bounds().top() - kTopMargin) {
    if (body) body->setGravityScale(0);
  }
}

void IBubbleController::moveTowards(const eng::Object& marker) {
  object().setPosition(stepTowards(object().position(), marker.position(), kMagnetSpeed * world().time.deltaTime));
}

// Stopping keeps the velocity the bubble has; only a new start sets the rise again.
void IBubbleController::stopRisingAbove(const eng::Object& marker) {
  eng::Sprite* sprite = sr.get();
  if (!sprite || sprite->bounds().top() <= marker.position().y) return;
  if (eng::Body* body = rb.get()) body->setGravityScale(0);
}

void IBubbleController::MoveTowardsBubbleMagnet() {
  // Applies to empty and enemy bubbles alike; an enemy bubble in a scene with both magnets takes a
  // step towards each in the same frame.
  if (eng::Object* magnet = goBubbleMagnet.get()) moveTowards(*magnet);
}

void IBubbleController::MoveTowardsEnemyBubbleMagnet() {
  if (!isEnemyBubble) return;
  if (eng::Object* magnet = goEnemyBubbleMagnet.get()) moveTowards(*magnet);
}

void IBubbleController::MoveTowardsEnemyBubbleLimit() {
  if (!isEnemyBubble) return;
  if (eng::Object* limit = goEnemyBubbleLimit.get()) stopRisingAbove(*limit);
}

void IBubbleController::MoveTowardsBubbleLimit() {
  if (eng::Object* limit = goBubbleLimit.get()) stopRisingAbove(*limit);
}

// --- popping ------------------------------------------------------------------------------

EnemyParentController* IBubbleController::enemyParent() const {
  eng::Object* parent = object().parent();
  eng::Object* enemyRoot = parent ? parent->parent() : nullptr;
  return enemyRoot ? enemyRoot->get<EnemyParentController>() : nullptr;
}

BubblePopInfo IBubbleController::PopBubble(bool popBubblesConnected) {
  bubblesPopedCount += 1;
  bubblesPopedScore += Points();
  // Enemy bubbles add to two more counts, and the rewarding ones are a subset of the enemy ones.
  if (!isEmptyKind()) {
    EnemyParentController* enemy = enemyParent();
    if (enemy && enemy->ShowObjectAfterDead) enemyBubblesWithRewardsPopedCount += 1;
    enemyBubblesPopedCount += 1;
  }
  // Set before the chain spreads: the walk skips popped bubbles, so a neighbour's chain cannot pop
  // this one again.
  IsPoped = true;
  failSafe = kFailSafe;
  UpdateAttachedBubbles();
  onPopBubble();
  if (popBubblesConnected) PopAllBubblesConnected(&object());
  return BubblePopInfo{bubblesPopedCount, bubblesPopedScore, enemyBubblesPopedCount,
                       enemyBubblesWithRewardsPopedCount};
}

// The list can shrink while it is walked (popped bubbles take themselves out of the lists
// they are in), so the walk reads its length afresh at every step.
void IBubbleController::PopAllBubblesConnected(eng::Object* goBigBuggle) {
  // PopBubble refills this to 100, so the 101st call on the same bubble returns at once. Each
  // bubble spends its own budget.
  failSafe -= 1;
  if (failSafe < 0) return;
  // This is the trigger's own list, not a copy; holding the shared pointer keeps it alive during
  // the walk.
  BubbleList connected = GetBubblesConnected(goBigBuggle);
  for (size_t i = 0; i < connected->size(); ++i) {
    eng::Object* next = (*connected)[i].get();
    if (!next) continue;
    IBubbleController* bubble = next->get<IBubbleController>();
    if (!bubble || bubble->IsPoped) continue;
    // The neighbour runs its own chain first and returns the totals. If A touches B and B touches
    // C, popping A pops B, which pops C: C returns 1, B returns 2 and A ends at 3.
    BubblePopInfo info = bubble->PopBubble(true);
    bubblesPopedCount += info.bubblesPopedCount;
    bubblesPopedScore += info.bubblesPopedScore;
    enemyBubblesPopedCount += info.enemyBubblesPopedCount;
    enemyBubblesWithRewardsPopedCount += info.enemyBubblesWithRewardsPopedCount;
    PopAllBubblesConnected(next);
  }
}

BubbleList IBubbleController::GetBubblesConnected(eng::Object* goBigBubbleBody) const {
  eng::Object* root = goBigBubbleBody ? goBigBubbleBody->parent() : nullptr;
  eng::Object* trigger = root ? root->find("Trigger") : nullptr;
  IBubbleTriggerController* area = trigger ? trigger->get<IBubbleTriggerController>() : nullptr;
  // A fresh empty list lets callers use the result without a null test; changes made to it reach
  // no bubble.
  if (!area) return std::make_shared<std::vector<eng::Ref<eng::Object>>>();
  return area->goBubblesConnected;
}

void IBubbleController::UpdateAttachedBubbles() {
  eng::Ref<eng::Object> self(&object());
  BubbleList own = GetBubblesConnected(&object());
  for (const eng::Ref<eng::Object>& neighbour : *own) {
    // Only the neighbours' lists change. This bubble's own list stays whole, because PopBubble
    // still walks it afterwards to spread the chain.
    BubbleList theirs = GetBubblesConnected(neighbour.get());
    auto it = std::find(theirs->begin(), theirs->end(), self);
    if (it != theirs->end()) theirs->erase(it);
  }
}

void IBubbleController::ReleaseEnemy() {
  eng::Object* parent = object().parent();
  eng::Object* enemyRoot = parent ? parent->parent() : nullptr;
  // Must come before the list is replaced below, since it finds the neighbours through that list.
  UpdateAttachedBubbles();
  if (enemyRoot) {
    // The bubble starts with no neighbours when the enemy is trapped again. A new list is assigned
    // instead of clearing the old one, so whoever still holds the old one keeps its contents.
    if (eng::Object* trigger = enemyRoot->find("Bubble/Trigger"))
      if (auto* area = trigger->get<IBubbleTriggerController>())
        area->goBubblesConnected = std::make_shared<std::vector<eng::Ref<eng::Object>>>();
    if (auto* enemy = enemyRoot->get<EnemyParentController>()) enemy->SetEnemyActive();
  }
  // Undoes the red picture, which would otherwise still show at the next trapping.
  if (eng::Sprite* sprite = sr.get()) sprite->setPicture(bubbleSpritePath);
  onRelease();
}
