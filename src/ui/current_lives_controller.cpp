/*
 * Rearranges the overlay once, climbing from this label to its group and the group's parent, then
 * loads the lives.
 */
#include "ui/current_lives_controller.h"

#include "platform/object.h"
#include "shared/game_data.h"
#include "shared/variables.h"

namespace {
void setChildActive(eng::Object& parent, const char* name, bool active) {
  if (eng::Object* child = parent.find(name)) child->setActive(active);
}
}  // namespace

void CurrentLivesController::onFirstFrame() {
  txt = object().get<eng::Label>();
  eng::Object* livesGroup = object().parent();
  if (livesGroup) {
    livesGroup->setActive(false);
    // Coins and items are looked up from the group's parent; if one is missing, only its own part
    // is skipped.
    if (eng::Object* overlay = livesGroup->parent()) {
      if (eng::Object* coins = overlay->find("Coins")) {
        setChildActive(*coins, "Icon", false);
        setChildActive(*coins, "Count", false);
        setChildActive(*coins, "IconLeft", true);
        setChildActive(*coins, "CountLeft", true);
      }
      if (eng::Object* items = overlay->find("Items")) {
        setChildActive(*items, "AllItems", false);
        setChildActive(*items, "AllItemsLeft", true);
      }
    }
  }
  // Runs even when no group was found; without save data the shared lives stay as they are.
  if (GameData::Data) Variables::Player::Lives = GameData::Data->Lives;
}
