/*
 * Waits until the player is near, then opens once: it swaps the picture, throws a fan of drops and
 * schedules further batches as delayed calls. The first frame finds the player and settles which
 * item rows apply, so whoever makes the chest must fill in its fields before that. The batches
 * share Items, and a roll may change it.
 */
#include "objects/chest_controller.h"

#include <algorithm>

#include <string>

#include "platform/physics/body.h"
#include "platform/world.h"

namespace {
constexpr float kOpeningDistance = 3;  // the Hero this near opens the chest
constexpr const char* kOpenPicture = "Sprites/Objects/chest_open";
constexpr const char* kItemFolder = "Prefabs/Objects/";
constexpr float kPushStep = 0.0005f;  // horizontal impulse between neighbouring drops
constexpr float kPushUp = 0.004f;
constexpr float kBatchInterval = 1;  // seconds between batches
}  // namespace

std::vector<std::string> ChestController::Spawns() {
  std::vector<std::string> out = DropTemplates();
  out.push_back(kOpenPicture);
  return out;
}

// Within a table the rows cover 1 to 100 without gap or overlap, and a name may have several rows.
// In table 1 BronzeCoin holds 60 and 3 numbers, 63 together, against 37 for SilverCoin.
std::vector<Item> ChestController::ItemTable(int32_t itemsType) {
  switch (itemsType) {
    case 1: return {{"BronzeCoin", 1, 60}, {"SilverCoin", 61, 97}, {"BronzeCoin", 98, 100}};
    case 2: return {{"BronzeCoin", 1, 40}, {"SilverCoin", 41, 97}, {"BronzeCoin", 98, 100}};
    case 3: return {{"BronzeCoin", 1, 20}, {"SilverCoin", 21, 87}, {"Potion", 88, 97}, {"BronzeCoin", 98, 100}};
    case 4:
      return {{"BronzeCoin", 1, 5}, {"Potion", 6, 15}, {"BronzeCoin", 16, 35}, {"SilverCoin", 36, 65}, {"GoldCoin", 66, 100}};
    case 5: return {{"GoldCoin", 1, 100}};
    default: return {};
  }
}

void ChestController::onFirstFrame() {
  sr = object().get<eng::Sprite>();
  goPlayer = world().find("Player");
  // A number without a table, such as 0, gives no rows, and the ones filled in by the maker stay.
  if (std::vector<Item> table = ItemTable(ItemsType); !table.empty()) Items = std::move(table);
}

void ChestController::onFrame() {
  eng::Object* player = goPlayer.get();
  if (!Run1 || !player || distance(player->position(), object().position()) > kOpeningDistance) return;
  Run1 = false;
  if (eng::Sprite* sprite = sr.get()) sprite->setPicture(kOpenPicture);
  ThrowRewards();
  // With RewardsMultiply 2 the batches come at once, after 1 s and after 2 s; zero or less adds
  // none.
  for (int32_t i = 0; i < std::min(RewardsMultiply, kMostBatches); ++i) invoke("ThrowRewards", kBatchInterval * float(1 + i));
}

// The rolled potion kind stays in Items, so later drops and batches throw the same kind.
void ChestController::ThrowRewards() {
  int32_t drops = std::min(NumberOfRewards, kMostRewards);
  if (drops < 1) return;
  eng::World& w = world();
  auto draw = [&w](int min, int max) { return w.randomInt(min, max); };
  // Whole-number division centres an odd fan: 5 drops start at -0.001 and end at 0.001, while 4
  // run from -0.001 to 0.0005.
  float x = float(drops / 2) * -kPushStep;
  for (int32_t i = 0; i < drops; ++i, x += kPushStep) {
    std::string name = RollItem(Items, draw);
    // The loop header still advances x, so an empty roll leaves a gap in the fan.
    if (name.empty()) continue;
    eng::Object& drop = w.instantiate(kItemFolder + name, object().position());
    if (auto* body = drop.get<eng::Body>()) body->addImpulse({x, kPushUp});
  }
}
