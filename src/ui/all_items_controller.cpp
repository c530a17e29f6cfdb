/*
 * Shows the active items as a row of draining images and applies each potion's effect while its
 * image is there. The member Items keeps the bar's order, GameData's Items the saved fractions,
 * and the item's name links the two. The first frame rebuilds the bar from the save. AddItem
 * creates an image, applies the effect and starts an UpdateImage routine, which drains and saves
 * the fraction every second and at zero calls RemoveItem to undo the effect and close the gap.
 */
#include "ui/all_items_controller.h"

#include "platform/object.h"
#include "platform/world.h"
#include "shared/game_data.h"
#include "shared/variables.h"

namespace {
constexpr float kStep = 40;          // reference pixels between images on the bar
constexpr float kSettledY = -35;     // height of the images after any removal
constexpr float kTickSeconds = 1;
constexpr float kDrainPerTick = 0.016666668f;  // 1/60 in single precision
constexpr const char* kTemplatePrefix = "Prefabs/UI/";
constexpr const char* kTemplateSuffix = "UI";
constexpr const char* kFillChild = "Item";

void save() {
  if (GameData::Data) GameData::Data->Save();
}

// The fill image is gone, or its item is being removed this frame (taken off the bar or
// replaced by a fresh one).
bool gone(const eng::Ref<eng::Image>& img) {
  if (!img || img->object().destroyRequested()) return true;
  const eng::Object* item = img->object().parent();
  return item && item->destroyRequested();
}
}  // namespace

void AllItemsController::onFirstFrame() { LoadItems(); }

// The names are tried in order, and an object without this component does not end the search. Null
// when neither name leads to a controller.
AllItemsController* AllItemsController::find(eng::World& world) {
  for (const char* name : {"AllItems", "AllItemsLeft"})
    if (eng::Object* bar = world.find(name))
      if (auto* c = bar->get<AllItemsController>()) return c;
  return nullptr;
}

AllItemsController::ItemImages::iterator AllItemsController::findItem(const std::string& name) {
  auto it = Items.begin();
  while (it != Items.end() && it->first != name) ++it;
  return it;
}

bool AllItemsController::holds(const std::string& name) const {
  for (auto& [n, image] : Items)
    if (n == name) return true;
  return false;
}

// Gives the fill image, which is a child of the item's object, not the object itself. Entries
// whose object is gone are skipped, and the result is null when no fill is found.
eng::Image* AllItemsController::imageOf(const std::string& name) const {
  for (auto& [n, image] : Items) {
    if (n != name || !image) continue;
    if (eng::Object* fill = image->find(kFillChild)) return fill->get<eng::Image>();
  }
  return nullptr;
}

void AllItemsController::LoadItems() {
  if (!GameData::Data) return;
  // AddItem(..., false) leaves the saved map alone, so it can be walked directly; a copy
  // keeps the walk safe from any change all the same.
  auto saved = GameData::Data->Items;
  for (auto& [name, fraction] : saved) AddItem(name, fraction, false);
}

void AllItemsController::AddItem(const std::string& name, float fillAmount, bool save_) {
  // An item added again replaces the old one and moves to the end of the row. The old routine ends
  // at its next tick, when gone() sees that its image was removed.
  if (holds(name)) RemoveItem(name, save_);
  std::string path = kTemplatePrefix + name + kTemplateSuffix;
  // A name with no image template (an edited save) cannot be shown.
  if (!world().resources().exists(path, ".json")) return;
  // The slot comes from the count before this item is appended: with two items on the bar, the
  // third goes to x = 80.
  float x = kStep * float(Items.size());
  eng::Object& image = world().instantiate(path, {x, 0, 0});
  image.setName(name);
  image.setParent(&object(), false);
  image.setLocalPosition({x, 0, 0});
  Items.emplace_back(name, image.ref());
  AddItemEffect(name);
  eng::Image* fill = imageOf(name);
  if (fill) fill->setFillAmount(fillAmount);
  if (save_ && GameData::Data) {
    GameData::Data->Items.set(name, fillAmount);
    save();
  }
  startRoutine(UpdateImage(name, fill, kTickSeconds));
}

// The name is taken by value because the coroutine outlives the caller's string.
eng::Routine AllItemsController::UpdateImage(std::string name, eng::Ref<eng::Image> img, float delay) {
  for (;;) {
    co_await eng::wait(delay);
    if (gone(img)) co_return;
    // A full image lasts about 60 ticks, so a minute; one loaded at 0.5 lasts about 30 seconds.
    img->setFillAmount(img->fillAmount() - kDrainPerTick);
    if (!(img->fillAmount() > 0)) {
      RemoveItem(name, true);
      co_return;
    }
    // The check keeps a tick from putting back an entry that the save no longer holds.
    if (GameData::Data && GameData::Data->Items.contains(name)) {
      GameData::Data->Items.set(name, img->fillAmount());
      save();
    }
    delay = kTickSeconds;
  }
}

void AllItemsController::RemoveItem(const std::string& name, bool save_) {
  for (auto& child : object().children()) {
    // Skipping children already marked for removal lets a fresh image of the same name be found
    // behind the old one. With no match, neither the effect nor the save is touched.
    if (child->name() != name || child->destroyRequested()) continue;
    child->destroy();
    // The entry must go before UpdatePosition runs, so that the rest close up: after the first of
    // three is removed, the others move from 40 and 80 to 0 and 40.
    if (auto it = findItem(name); it != Items.end()) Items.erase(it);
    RemoveItemEffect(name);
    if (save_ && GameData::Data && GameData::Data->Items.erase(name)) save();
    UpdatePosition();
    return;
  }
}

void AllItemsController::UpdatePosition() {
  float x = 0;
  for (auto& [name, image] : Items) {
    if (image) image->setLocalPosition({x, kSettledY, 0});
    x += kStep;
  }
}

void AllItemsController::AddItemEffect(const std::string& name) {
  GameData* data = GameData::Data;
  if (name == "HastePotion") {
    if (data) data->ShootInterval = Variables::Player::FireSpeedWithPotion;
  } else if (name == "SpeedPotion") {
    // The move speed is kept both on the blackboard and in GameData, so both must change together
    // here and in RemoveItemEffect; the other two potions change GameData alone.
    Variables::Player::MoveSpeed = Variables::Player::MoveSpeedWithPotion;
    if (data) data->MoveSpeed = Variables::Player::MoveSpeedWithPotion;
  } else if (name == "LongShotPotion") {
    if (data) data->BubbleDistance = Variables::Player::BubbleDistanceWithPotion;
  } else {
    return;
  }
  save();
}

// Puts back the initial values rather than the previous ones. That is enough because AddItem
// removes an item of the same name first, so a potion's effect does not stack.
void AllItemsController::RemoveItemEffect(const std::string& name) {
  GameData* data = GameData::Data;
  if (name == "HastePotion") {
    if (data) data->ShootInterval = Variables::Player::InitialFireSpeed;
  } else if (name == "SpeedPotion") {
    Variables::Player::MoveSpeed = Variables::Player::InitialMoveSpeed;
    if (data) data->MoveSpeed = Variables::Player::InitialMoveSpeed;
  } else if (name == "LongShotPotion") {
    if (data) data->BubbleDistance = Variables::Player::InitialBubbleDistance;
  } else {
    return;
  }
  save();
}
