/*
 * Builds the market's row on the first frame: one tile for each potion in a fixed table, then an
 * ad-reward tile, all placed under this object. Spawns reads the same table to list the templates
 * and icons the row uses.
 */
#include "ui/market_controller.h"

#include <array>

#include "platform/object.h"
#include "platform/ui/layout.h"
#include "platform/world.h"
#include "ui/market_item_controller.h"

namespace {
struct PotionOffer {
  const char* IconName;
  const char* Title;
  const char* Desc;
  const char* Price;
};

// In the order of the row.
constexpr std::array<PotionOffer, 3> kPotions{{
    {"RedPotion", "Rapid-Fire Potion", "Increases the firing rate of bubbles. Lasts 1 min.", "5"},
    {"GreenPotion", "Speed Potion", "Increases the Hero's movement speed. Lasts 1 min.", "5"},
    {"LongShotPotion", "Long-Shot Potion", "Increases the distance that bubbles travel. Lasts 1 min.", "5"},
}};
// Three potions plus the ad tile. AddTile centres the row by this count, so a longer table needs a
// higher one.
constexpr int kTileCount = 4;
}  // namespace

std::vector<std::string> MarketController::Spawns() {
  std::vector<std::string> out{kMarketItemTemplate, kMarketItemAdRewardTemplate};
  for (const PotionOffer& potion : kPotions) out.push_back(MarketItemController::IconPath(potion.IconName));
  return out;
}

void MarketController::onFirstFrame() { PopulateItems(); }

void MarketController::PopulateItems() {
  // Paired with kPotions by index, so a change of order there must be made here too.
  std::array<eng::Ref<eng::Object>*, 3> slots{&goRapidFirePotion, &goSpeedPotion, &goLongshotPotion};
  for (size_t i = 0; i < kPotions.size(); ++i) {
    eng::Object& tile = AddTile(MarketItemTemplate, static_cast<int>(i));
    *slots[i] = &tile;
    if (auto* item = tile.get<MarketItemController>()) {
      item->IconName = kPotions[i].IconName;
      item->Title = kPotions[i].Title;
      item->Desc = kPotions[i].Desc;
      item->Price = kPotions[i].Price;
    }
  }
  AddTile(MarketItemAdRewardTemplate, kTileCount - 1);
}

// With four tiles the offsets are -1.5, -0.5, 0.5 and 1.5 times TileSpacing, which balance around
// zero. A tile without a UiRect stays at the local origin.
eng::Object& MarketController::AddTile(const std::string& templatePath, int index) {
  eng::Object& tile = world().instantiate(templatePath, {}, {}, &object());
  tile.setLocalPosition({});
  // The row is centred on the panel.
  if (auto* rect = tile.get<eng::UiRect>())
    rect->anchoredPosition.x = (static_cast<float>(index) - (kTileCount - 1) / 2.0f) * TileSpacing;
  return tile;
}
