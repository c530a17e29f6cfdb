// The market panel ("Market"): on its first active frame it makes its tiles, the three
// potion tiles and then the rewarded-video tile, as its own children in a row. They live
// as long as the level; hiding the panel hides them with it.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

class MarketController : public eng::Component {
 public:
  static constexpr const char* kMarketItemTemplate = "Prefabs/UI/MarketItem";
  static constexpr const char* kMarketItemAdRewardTemplate = "Prefabs/UI/MarketItemAdReward";

  std::string MarketItemTemplate = kMarketItemTemplate;                  // a potion tile with MarketItemController
  std::string MarketItemAdRewardTemplate = kMarketItemAdRewardTemplate;  // the tile with MarketItemAdRewardController
  float TileSpacing = 310;                 // reference pixels between the tiles' centres

  eng::Ref<eng::Object> goRapidFirePotion, goSpeedPotion, goLongshotPotion;

  void PopulateItems();
  // The tiles it makes and the potions' icons it gives them, which a scene with a market
  // checks at its load rather than at the first visit to the market.
  static std::vector<std::string> Spawns();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("MarketItemTemplate", &C::MarketItemTemplate, "object template of a potion tile");
    c.field("MarketItemAdRewardTemplate", &C::MarketItemAdRewardTemplate, "object template of the video tile");
    c.field("TileSpacing", &C::TileSpacing, "reference pixels from one tile's centre to the next");
    c.spawns(MarketController::Spawns());
  }

 protected:
  void onFirstFrame() override;

 private:
  eng::Object& AddTile(const std::string& templatePath, int index);
};
