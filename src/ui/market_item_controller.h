// One potion tile of the market: icon, title, description and price, and a buy button that
// is usable exactly while the purse holds the price. Buying takes the price from the purse,
// writes the purse into the save and puts the potion into the item bar, which starts its
// effect. The four texts are set by MarketController before the tile's first frame.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

namespace eng {
class Button;
class Image;
class Label;
class SoundSource;
}  // namespace eng

class MarketItemController : public eng::Component {
 public:
  std::string IconName;
  std::string Title;
  std::string Desc;
  std::string Price;  // whole coins

  // The icon's picture: "Sprites/Objects/RedPotion" for "RedPotion".
  static std::string IconPath(const std::string& iconName);

  void BtnBuyClick();
  void BuyRapidFirePotion();
  void BuySpeedPotion();
  void BuyLongShotPotion();
  void ReduceCoins();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("IconName", &C::IconName, "picture under Sprites/Objects/");
    c.field("Title", &C::Title, "also chooses what the tile sells");
    c.field("Desc", &C::Desc);
    c.field("Price", &C::Price, "whole coins");
    c.op("BtnBuyClick", &C::BtnBuyClick);
  }

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  // The price as a number; text that is no whole number reads as 0.
  int PriceInCoins() const;
  void UpdateBuyButton();
  void Buy(const char* itemName);

  eng::Ref<eng::Object> goIcon, goTitle, goDesc, goPrice, goBtnBuy;
  eng::Ref<eng::Image> imgIcon;
  eng::Ref<eng::Label> txtTitle, txtDesc, txtPrice;
  eng::Ref<eng::Button> btnBuy;
  eng::Ref<eng::SoundSource> auSound;
};
