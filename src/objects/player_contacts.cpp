// Everything the Hero touches: coins and potions, deadly layers, bubbles to bounce on or
// pop, and bridges on his way out of a finished level.
#include <array>
#include <string_view>

#include "objects/bubble_pop_info.h"
#include "objects/i_bubble_controller.h"
#include "objects/message_controller.h"
#include "objects/player_controller.h"
#include "platform/audio/sound_source.h"
#include "platform/decimal.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/sprite.h"
#include "platform/world.h"
#include "shared/game_data.h"
#include "shared/variables.h"
#include "ui/all_items_controller.h"

namespace {

// A picked-up item is removed this long after the touch, so its sound can start.
constexpr float kPickUpRemoveSeconds = 0.2f;
// Pop-ups are drawn in front of the level.
constexpr float kPopUpZ = 10;
constexpr float kMessageAboveItem = 0.3f;
// Chain coins: a fan of small impulses, each coin drawn above the ones before it.
constexpr float kCoinFanStep = 0.0008f;
constexpr float kCoinThrowUp = 0.006f;
// The base drawing order; coins already in the level are counted on top of it.
constexpr int kThrownCoinOrderBase = 19;
constexpr float kPotionFillAmount = 1;
constexpr const char* kMessageTemplate = "Prefabs/Objects/Message";
constexpr const char* kItemFolder = "Prefabs/Objects/";

// The tag serves twice: it identifies a touched coin, and appended to kItemFolder it names the
// template of a thrown one.
struct CoinKind {
  std::string_view tag;
  const char* value;  // exact decimal text
  const char* wonTemplate;
};
constexpr std::array<CoinKind, 3> kCoins{{
    {"BronzeCoin", "0.1", "Prefabs/Objects/BronzeCoinWon"},
    {"SilverCoin", "0.5", "Prefabs/Objects/SilverCoinWon"},
    {"GoldCoin", "1", "Prefabs/Objects/GoldCoinWon"},
}};

// The tag is also the item name handed to the item bar, while the message is only what the pop-up
// shows.
struct PotionKind {
  std::string_view tag;
  const char* message;
};
constexpr std::array<PotionKind, 3> kPotions{{
    {"HastePotion", "Rapid-Fire Potion"},
    {"SpeedPotion", "Speed Potion"},
    {"LongShotPotion", "Long-Shot Potion"},
}};

// These are layer names, not tags.
constexpr std::array<std::string_view, 5> kDeadlyLayers{"Enemy", "EnemyProjectile", "EnemyInvulnerable", "Water",
                                                        "Trap"};

// Bonus coins for a chain, by the number of rewarding enemies popped together.
std::vector<std::string> ChainCoins(int rewardingEnemies) {
  // A single rewarding enemy gives no bonus, and chains of six or more all give the same six
  // coins.
  switch (rewardingEnemies) {
    case 2: return {"SilverCoin", "BronzeCoin"};
    case 3: return {"SilverCoin", "BronzeCoin", "SilverCoin"};
    case 4: return {"GoldCoin", "GoldCoin", "BronzeCoin", "SilverCoin"};
    case 5: return {"SilverCoin", "GoldCoin", "BronzeCoin", "SilverCoin", "SilverCoin"};
    default:
      if (rewardingEnemies >= 6) return {"GoldCoin", "GoldCoin", "SilverCoin", "GoldCoin", "GoldCoin", "SilverCoin"};
      return {};
  }
}

// Gives a pointer into the table itself, or null when the tag belongs to none of its kinds, so it
// doubles as a membership test.
template <class Kind, size_t N>
const Kind* KindOfTag(const std::array<Kind, N>& kinds, std::string_view tag) {
  for (const Kind& k : kinds)
    if (k.tag == tag) return &k;
  return nullptr;
}

bool IsLayer(eng::World& world, int layer, std::string_view name) { return layer == world.layers().index(name); }

// Falls back to the position recorded in the contact when the other object no longer exists.
eng::Vec3 PositionOf(const eng::Contact& collision) {
  if (eng::Object* o = collision.other.get()) return o->position();
  return {collision.otherPosition.x, collision.otherPosition.y, 0};
}

}  // namespace

// Names the templates that the contact code creates: the message, and for each coin both its "won"
// pop-up and the coin itself, which chains throw. A new coin kind in kCoins is included without a
// change here.
std::vector<std::string> PlayerController::ContactSpawns() {
  std::vector<std::string> out{kMessageTemplate};
  for (const CoinKind& coin : kCoins) {
    out.push_back(coin.wonTemplate);
    out.push_back(kItemFolder + std::string(coin.tag));
  }
  return out;
}

// Every rule sees every contact and filters by tag or layer itself, so one contact can satisfy
// more than one. The flag switches all of them off together, the bridge exit included.
void PlayerController::onContactBegin(const eng::Contact& collision) {
  if (!IsCollisionEnabled) return;
  ListenCoinCollision(collision);
  ListenEnemyCollision(collision);
  ListenBubbleCollision(collision);
  ListenBridgeCollision(collision);
}

void PlayerController::onContactEnd(const eng::Contact& collision) {
  if (IsCollisionEnabled) ListenBridgeExitCollision(collision);
}

// --- coins and potions ---------------------------------------------------------------

void PlayerController::ListenCoinCollision(const eng::Contact& collision) {
  eng::Object* item = collision.other.get();
  if (!item) return;
  if (KindOfTag(kCoins, collision.otherTag)) {
    PickUpCoin(*item, collision);
  } else if (KindOfTag(kPotions, collision.otherTag)) {
    PickUpPotion(*item, collision);
  }
}

// The item must outlive this call, because its sound source belongs to it or its children; the
// callers schedule the removal. Until then it is hidden and moved off its pick-up layer.
void PlayerController::HideAndVoid(eng::Object& item) {
  if (auto* au = item.getInChildren<eng::SoundSource>()) au->play();
  if (auto* sprite = item.getInChildren<eng::Sprite>()) sprite->setShown(false);
  item.setLayer(item.world().layers().index("Void"));
}

// The tag must be one of kCoins, as the lookup result is used without a null check;
// ListenCoinCollision has tested it.
void PlayerController::PickUpCoin(eng::Object& coin, const eng::Contact& collision) {
  const CoinKind& kind = *KindOfTag(kCoins, collision.otherTag);
  // Decimal text keeps tenths exact, where adding 0.1 repeatedly as a float would drift.
  eng::Decimal value = *eng::Decimal::parse(kind.value);
  Variables::Coins::CoinWon = value;
  eng::Vec3 at = coin.position();
  world().instantiate(kind.wonTemplate, {at.x, at.y, kPopUpZ});
  HideAndVoid(coin);
  startRoutine(DestroyObject(&coin, kPickUpRemoveSeconds));
  Variables::Coins::TotalCoins += value;
  // A replayed level keeps its saved purse up to date; a first attempt saves at its end.
  GameData* data = GameData::Data;
  int level = Variables::Levels::CurrentLevel;
  // Only a level that already has an entry is updated. With 2.5 in the purse, a silver coin stores
  // 3 for it and saves at once.
  if (data && data->LevelsCompletedWithCoins.contains(level)) {
    data->LevelsCompletedWithCoins.set(level, Variables::Coins::TotalCoins);
    data->Save();
  }
}

// As with coins, the caller must have matched the tag against kPotions first.
void PlayerController::PickUpPotion(eng::Object& potion, const eng::Contact& collision) {
  const PotionKind& kind = *KindOfTag(kPotions, collision.otherTag);
  std::string name(kind.tag);
  HideAndVoid(potion);
  eng::Vec3 at = potion.position();
  eng::Object& message = world().instantiate(kMessageTemplate, {at.x, at.y + kMessageAboveItem, kPopUpZ});
  startRoutine(DestroyObject(&potion, kPickUpRemoveSeconds));
  // The text is set right after creation because the message copies it to the screen on its first
  // frame; a later change would not show.
  if (auto* text = message.getInChildren<MessageController>()) text->Text = kind.message;
  // The item bar may go by either name; with neither present the potion still vanishes and shows
  // its message, but no item is added.
  eng::Object* bar = world().find("AllItems");
  if (!bar) bar = world().find("AllItemsLeft");
  if (AllItemsController* items = bar ? bar->get<AllItemsController>() : nullptr)
    items->AddItem(name, kPotionFillAmount, true);
}

// --- deadly contacts -----------------------------------------------------------------

void PlayerController::ListenEnemyCollision(const eng::Contact& collision) {
  bool deadly = false;
  for (std::string_view layer : kDeadlyLayers) deadly = deadly || IsLayer(world(), collision.otherLayer, layer);
  // The flag makes death happen once: the first deadly contact clears it below, and further ones,
  // such as an enemy and a trap touched together, stop here.
  if (!deadly || !CheckEnemyCollision) return;

  eng::Object* goPlayerDying = object().parent() ? object().parent()->find("PlayerDying") : nullptr;
  // The water is ignored before the dying figure is activated, so that it does not first collide
  // with the surface it should sink through.
  if (IsLayer(world(), collision.otherLayer, "Water") && goPlayerDying) SinkThroughWater(*goPlayerDying, collision);
  CheckEnemyCollision = false;
  Variables::Player::ControlsEnabled = false;

  // The Hero is swapped for his sibling "PlayerDying", which takes over his position and rotation
  // before it is shown. Without that sibling he is simply hidden.
  object().setActive(false);
  if (goPlayerDying) {
    goPlayerDying->setPosition(object().position());
    goPlayerDying->setRotation(object().rotation());
    goPlayerDying->setActive(true);
  }
  // Of the deadly things only a projectile is used up by the hit; enemies, water and traps stay.
  if (IsLayer(world(), collision.otherLayer, "EnemyProjectile"))
    if (eng::Object* projectile = collision.other.get()) projectile->destroy();

  // Death costs the Hero his improved fire speed, move speed and bubble distance, and the saved
  // data records the loss immediately.
  if (GameData* data = GameData::Data) {
    data->ShootInterval = Variables::Player::InitialFireSpeed;
    data->MoveSpeed = Variables::Player::InitialMoveSpeed;
    data->BubbleDistance = Variables::Player::InitialBubbleDistance;
    data->Save();
  }
}

// Ignores just this pair of colliders, so the figure can still meet other ground. If either
// collider or the physics system is absent, nothing changes.
void PlayerController::SinkThroughWater(eng::Object& goPlayerDying, const eng::Contact& collision) {
  auto* figure = goPlayerDying.get<eng::Collider>();
  auto* water = dynamic_cast<eng::Collider*>(collision.otherCollider.get());
  auto* physics = world().system<eng::PhysicsWorld>();
  if (figure && water && physics) physics->ignore(*figure, *water);
}

// --- bubbles -------------------------------------------------------------------------

void PlayerController::ListenBubbleCollision(const eng::Contact& collision) {
  if (collision.otherTag != "EmptyBubble" && collision.otherTag != "EnemyBubble") return;
  eng::Object* touched = collision.other.get();
  if (!touched) return;
  bool onTop = IsLayer(world(), collision.otherLayer, "BigBubbleTop");
  // Only an airborne Hero bounces. If he is already grounded, touching the top part falls through
  // to the popping code below, just as touching the body does.
  if (onTop && !Variables::Player::IsGrounded) {
    // Landing on a bubble from above bounces him off it.
    PlayAudioBubbleJumb();
    // Set before the jump, so that Jumb starts with him counted as standing on ground.
    Variables::Player::IsGrounded = true;
    Jumb();
    return;
  }
  bool intoBody = IsLayer(world(), collision.otherLayer, "BigBubble");
  if (!intoBody && !onTop) return;

  // The top part's bubble component sits on its sibling "Body".
  eng::Object* holder = intoBody ? touched : (touched->parent() ? touched->parent()->find("Body") : nullptr);
  IBubbleController* bubble = holder ? holder->get<IBubbleController>() : nullptr;
  // One bubble can report contacts through both its top and its body; this check keeps the second
  // from popping and counting it again.
  if (!bubble || bubble->IsPoped) return;
  BubblePopInfo info = bubble->PopBubble(true);
  // No enemy in the popped chain means only the plain sound: no enemy count changes and no coins.
  if (info.enemyBubblesPopedCount <= 0) {
    PlayAudioBubblePop();
    return;
  }
  PlayAudioEnemyPop();
  // Two different counts are used: all popped enemies leave the level's tally, but only rewarding
  // ones earn coins. Three popped with two rewarding takes 3 off and throws the two-enemy bonus.
  Variables::Levels::LevelEnemies[Variables::Levels::CurrentLevel] -= info.enemyBubblesPopedCount;
  std::vector<std::string> coins = ChainCoins(info.enemyBubblesWithRewardsPopedCount);
  if (!coins.empty()) ThrowCoins(coins, collision);
}

// Sideways impulses are centred on the item at index half. Five coins get -2 to 2 steps, that is
// -0.0016 to 0.0016; four get -2 to 1, so an even fan leans left.
void PlayerController::ThrowCoins(const std::vector<std::string>& Items, const eng::Contact& collision) {
  int half = static_cast<int>(Items.size()) / 2;
  int sortingOrder = kThrownCoinOrderBase;
  // Coins already present raise the starting order: with 3 in the level the first thrown coin is
  // drawn at 22, the next at 23.
  for (const CoinKind& kind : kCoins) sortingOrder += static_cast<int>(world().findAllWithTag(kind.tag).size());
  eng::Vec3 at = PositionOf(collision);
  int ignored = world().layers().index("Ignored");
  for (size_t i = 0; i < Items.size(); ++i) {
    eng::Object& coin = world().instantiate(kItemFolder + Items[i], at);
    if (auto* sprite = coin.getInChildren<eng::Sprite>()) sprite->sortingOrder = sortingOrder;
    // Replaces the template's own layer on the coin's root object, while the sprite and body may
    // sit on a child.
    coin.setLayer(ignored);
    float impulseX = static_cast<float>(static_cast<int>(i) - half) * kCoinFanStep;
    if (auto* body = coin.getInChildren<eng::Body>()) body->addImpulse({impulseX, kCoinThrowUp});
    ++sortingOrder;
  }
}

// --- bridges -------------------------------------------------------------------------

void PlayerController::ListenBridgeCollision(const eng::Contact& collision) {
  // Bridges matter only once the level is complete; before that, touching one does nothing here.
  if (!Variables::Levels::IsLevelComplete || collision.otherTag != "Bridge") return;
  if (eng::Object* bubble = goBubble.get()) bubble->setActive(true);
}

// The counterpart of ListenBridgeCollision: leaving a bridge hides the bubble that touching it
// showed. No contacts are counted, so leaving one bridge hides it even while another is still
// touched.
void PlayerController::ListenBridgeExitCollision(const eng::Contact& collision) {
  if (!Variables::Levels::IsLevelComplete || collision.otherTag != "Bridge") return;
  if (eng::Object* bubble = goBubble.get()) bubble->setActive(false);
}
