// The market panel ("Market"): on its first active frame it makes its tiles, the three
// potion tiles and then the rewarded-video tile, as its own children in a row. They live
// as long as the level; hiding the panel hides them with it.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

class MarketController : public eng::Component {
 public:
  std::string MarketItemTemplate;          // a potion tile with MarketItemController
  std::string MarketItemAdRewardTemplate;  // the tile with MarketItemAdRewardController
  float TileSpacing = 310;                 // reference pixels between the tiles' centres

  eng::Ref<eng::Object> goRapidFirePotion, goSpeedPotion, goLongshotPotion;

  void PopulateItems();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("MarketItemTemplate", &C::MarketItemTemplate, "object template of a potion tile");
    c.field("MarketItemAdRewardTemplate", &C::MarketItemAdRewardTemplate, "object template of the video tile");
    c.field("TileSpacing", &C::TileSpacing, "reference pixels from one tile's centre to the next");
  }

 protected:
  void onFirstFrame() override;

 private:
  eng::Object& AddTile(const std::string& templatePath, int index);
};
