/*
 * Moves one enemy through its states by switching child objects on and off: walking, trapped in a
 * bubble, turning and dead, besides the showing ones. Every frame the position of an active child
 * is copied to others, so that the next state appears where the last one was. Defeat ends the
 * path: SetDeadActive schedules DestroyEnemy, which removes the enemy and throws a chest or loose
 * drops. What is thrown comes from the bubble's controller, so that link must still hold after the
 * bubble is switched off.
 */
#include "objects/enemy_parent_controller.h"

#include <initializer_list>

#include "objects/chest_controller.h"
#include "objects/i_bubble_controller.h"
#include "objects/reward.h"
#include "platform/physics/body.h"
#include "platform/render/sprite.h"
#include "platform/world.h"

namespace {
constexpr float kDefeatDelay = 0.2f;

constexpr const char* kChest = "Prefabs/Objects/Chest";
constexpr const char* kItemFolder = "Prefabs/Objects/";
constexpr int kChestSortingOrder = 18;
constexpr eng::Vec2 kChestPush{0, 0.003f};
constexpr int kChestX2Batches = 2;  // extra batches of a "ChestX2"; a "Chest" has none

constexpr int kDropSortingBase = 19;  // drawn above the coins already lying in the level
constexpr float kDropPushStep = 0.00075f;
constexpr float kDropPushUp = 0.003f;
constexpr const char* kCoinTags[] = {"BronzeCoin", "SilverCoin", "GoldCoin"};

void setActive(const eng::Ref<eng::Object>& o, bool active) {
  if (eng::Object* obj = o.get()) obj->setActive(active);
}

// Sprite and push of a thrown object.
void launch(eng::Object& thrown, int sortingOrder, eng::Vec2 impulse) {
  if (auto* sprite = thrown.get<eng::Sprite>()) sprite->sortingOrder = sortingOrder;
  if (auto* body = thrown.get<eng::Body>()) body->addImpulse(impulse);
}
}  // namespace

std::vector<std::string> EnemyParentController::Spawns() {
  std::vector<std::string> out = DropTemplates();
  out.push_back(kChest);
  return out;
}

// A child that the template lacks leaves an empty link, which the switches and onFrame skip, so an
// enemy needs only the states it uses. The bubble controller sits on "Bubble/Body", not on
// "Bubble" itself.
void EnemyParentController::InitObjects() {
  eng::Object& self = object();
  enemy = self.find("Enemy");
  bubble = self.find("Bubble");
  rotating = self.find("Rotating");
  dead = self.find("Dead");
  bubbleBody = self.find("Bubble/Body");
  showing = self.find("Showing");
  showingLeft = self.find("ShowingLeft");
  showingRight = self.find("ShowingRight");
  eng::Object* body = bubbleBody.get();
  bubbleController = body ? body->get<IBubbleController>() : nullptr;
  initialized = true;
}

// Lets a state switch work even when it is called before onCreate has looked up the children.
void EnemyParentController::ensureObjects() {
  if (!initialized) InitObjects();
}

void EnemyParentController::onCreate() { InitObjects(); }

// The second look-up replaces the links made in onCreate, so children added in between are found
// as well.
void EnemyParentController::onFirstFrame() { InitObjects(); }

// --- state switches -------------------------------------------------------------------------

void EnemyParentController::SetBubbleActive() {
  ensureObjects();
  setActive(enemy, false);
  setActive(bubble, true);
}

// The walking child is not touched: on the way through the bubble, SetBubbleActive has already
// switched it off.
void EnemyParentController::SetRotatingActive() {
  ensureObjects();
  setActive(bubble, false);
  setActive(rotating, true);
}

void EnemyParentController::SetDeadActive() {
  ensureObjects();
  setActive(dead, true);
  setActive(rotating, false);
  setActive(enemy, false);
  // The delay leaves "Dead" on show for 0.2 s. The call goes by name, so renaming the method means
  // changing this string too.
  invoke("DestroyEnemy", kDefeatDelay);
}

void EnemyParentController::SetEnemyActive() {
  ensureObjects();
  setActive(enemy, true);
  setActive(bubble, false);
  setActive(showing, false);
}

void EnemyParentController::SetShowingActive() {
  ensureObjects();
  setActive(showing, true);
}

// The three showing states exclude one another, so each side switches off the other side and the
// neutral one.
void EnemyParentController::SetShowingLeftActive() {
  ensureObjects();
  setActive(showingLeft, true);
  setActive(showing, false);
  setActive(showingRight, false);
}

void EnemyParentController::SetShowingRightActive() {
  ensureObjects();
  setActive(showingRight, true);
  setActive(showing, false);
  setActive(showingLeft, false);
}

// --- keeping the children together ------------------------------------------------------------

// Each test reads the flags as they are at that moment; when several states are active the
// later test wins.
void EnemyParentController::onFrame() {
  // Each link is looked up once a frame: moving objects makes and removes none.
  eng::Object* walking = enemy.get();
  eng::Object* trapped = bubble.get();
  eng::Object* turning = rotating.get();
  eng::Object* defeated = dead.get();
  eng::Object* trappedBody = bubbleBody.get();
  eng::Object* right = showingRight.get();
  auto shown = [](const eng::Object* o) { return o && o->activeSelf(); };
  auto moveAll = [](std::initializer_list<eng::Object*> objects, eng::Vec3 at) {
    for (eng::Object* o : objects)
      if (o) o->setPosition(at);
  };
  // "Bubble" tells whether the state is on, but the position comes from its Body child, so both
  // must exist.
  if (shown(trapped) && trappedBody) moveAll({walking, turning, defeated}, trappedBody->position());
  // While the enemy walks, the bubble's Body is kept on it, so a trapped enemy's bubble starts at
  // the right place.
  if (shown(walking)) moveAll({trappedBody, turning, defeated}, walking->position());
  // Carrying "Dead" along here is what makes it appear where the knock-out ended, and the rewards
  // are later thrown from that spot.
  if (shown(turning)) moveAll({trapped, defeated, walking}, turning->position());
  if (shown(defeated)) moveAll({trapped, turning, walking}, defeated->position());
  if (shown(right)) moveAll({walking, trapped}, right->position());
}

// --- defeat -------------------------------------------------------------------------------------

// The removal takes effect at the end of the frame, so "Dead" is still there to throw from.
void EnemyParentController::DestroyEnemy() {
  object().destroy();
  // Without this flag the enemy is still removed, but throws nothing.
  if (!ShowObjectAfterDead) return;
  IBubbleController* table = bubbleController.get();
  std::optional<Reward> reward = table ? table->GetReward() : std::nullopt;
  // No bubble controller, or one without a reward table, also means no drops.
  if (!reward) return;
  if (reward->Name == "Chest" || reward->Name == "ChestX2") {
    throwChest(*reward);
  } else {
    throwDrops(*reward);
  }
}

// Only the number of drops is rolled here, for example 7, 9 or 10 for Ogre1; the chest rolls the
// items itself when it opens.
void EnemyParentController::throwChest(Reward& reward) {
  eng::World& w = world();
  int count = RollRewardCount(reward, [&w](int min, int max) { return w.randomInt(min, max); });
  // Without a "Dead" child the chest starts at the parent's own position.
  eng::Object& chest = w.instantiate(kChest, dead ? dead->position() : object().position());
  // Set before the chest's first frame, so these are what it throws.
  if (auto* items = chest.get<ChestController>()) {
    items->NumberOfRewards = count;
    // These rows last only if the chest's ItemsType has no built-in table, as with 0; otherwise
    // its first frame replaces them.
    items->Items = reward.Items;
    // The extra batches come on top of the first: Dragon2 rolls 13, so its "ChestX2" throws three
    // batches of 13, 39 GoldCoins in all.
    items->RewardsMultiply = reward.Name == "ChestX2" ? kChestX2Batches : 0;
  }
  launch(chest, kChestSortingOrder, kChestPush);
}

// The drops fan out from left to right, each drawn above the one before.
void EnemyParentController::throwDrops(Reward& reward) {
  eng::World& w = world();
  int coinsLying = 0;
  // Counted before the new drops are made, so they don't count themselves. Potions lying about are
  // not included.
  for (const char* tag : kCoinTags) coinsLying += int(w.findAllWithTag(tag).size());
  std::vector<std::string> drops = RollRewards(reward, [&w](int min, int max) { return w.randomInt(min, max); });
  // With 6 coins in the level the first drop gets order 25, the next 26.
  int order = coinsLying + kDropSortingBase;
  // Half the count, rounded down, lies left of the middle: 3 drops get -0.00075, 0 and 0.00075,
  // while 4 start at -0.0015 and end at 0.00075. A single drop goes straight up.
  float x = -float(int(drops.size()) / 2) * kDropPushStep;
  eng::Vec3 from = dead ? dead->position() : object().position();
  for (const std::string& name : drops) {
    launch(w.instantiate(kItemFolder + name, from), order, {x, kDropPushUp});
    order += 1;
    x += kDropPushStep;
  }
}
