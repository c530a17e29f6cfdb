#include "ui/market_item_controller.h"

#include <charconv>

#include "platform/audio/sound_source.h"
#include "platform/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/world.h"
#include "shared/game_data.h"
#include "shared/variables.h"
#include "ui/all_items_controller.h"

namespace {
constexpr const char* kIconFolder = "Sprites/Objects/";
constexpr float kFullTimer = 1;

template <class T>
eng::Ref<T> componentOf(const eng::Ref<eng::Object>& o) {
  return o ? o->get<T>() : nullptr;
}
}  // namespace

std::string MarketItemController::IconPath(const std::string& iconName) { return kIconFolder + iconName; }

void MarketItemController::onFirstFrame() {
  eng::Object& tile = object();
  goIcon = tile.find("Icon");
  goTitle = tile.find("Title");
  goDesc = tile.find("Desc");
  goPrice = tile.find("Price");
  goBtnBuy = tile.find("BtnBuy");
  imgIcon = componentOf<eng::Image>(goIcon);
  txtTitle = componentOf<eng::Label>(goTitle);
  txtDesc = componentOf<eng::Label>(goDesc);
  txtPrice = componentOf<eng::Label>(goPrice);
  btnBuy = componentOf<eng::Button>(goBtnBuy);
  // A handler in the template can name the tile's children but not the tile itself, so
  // the click is bound here.
  if (eng::Button* button = btnBuy.get()) {
    eng::Ref<MarketItemController> self = this;
    button->addOnClick([self] {
      if (MarketItemController* item = self.get()) item->BtnBuyClick();
    });
  }
  if (eng::Image* icon = imgIcon.get()) icon->setPicture(IconPath(IconName));
  if (eng::Label* t = txtTitle.get()) t->text = Title;
  if (eng::Label* t = txtDesc.get()) t->text = Desc;
  if (eng::Label* t = txtPrice.get()) t->text = Price;
  UpdateBuyButton();
  auSound = tile.get<eng::SoundSource>();
}

// Frames run while the market holds the game at time scale 0, so the button follows the
// purse at once (a potion bought on another tile, a video watched).
void MarketItemController::onFrame() { UpdateBuyButton(); }

int MarketItemController::PriceInCoins() const {
  int price = 0;
  std::from_chars(Price.data(), Price.data() + Price.size(), price);
  return price;
}

void MarketItemController::UpdateBuyButton() {
  bool affordable = Variables::Coins::TotalCoins >= eng::Decimal(PriceInCoins());
  if (eng::Button* button = btnBuy.get()) button->interactable = affordable;
  // The button says why it does not take a press: "Buy" gives way to "Not enough coins".
  eng::Object* buy = goBtnBuy.get();
  if (!buy) return;
  eng::Object* text = buy->find("Text");
  eng::Object* sign = buy->find("NotEnough");
  if (text && text->activeSelf() != affordable) text->setActive(affordable);
  if (sign && sign->activeSelf() == affordable) sign->setActive(!affordable);
}

void MarketItemController::BtnBuyClick() {
  eng::Button* button = btnBuy.get();
  if (!button || !button->interactable) return;
  if (Title == "Rapid-Fire Potion") {
    BuyRapidFirePotion();
  } else if (Title == "Speed Potion") {
    BuySpeedPotion();
  } else if (Title == "Long-Shot Potion") {
    BuyLongShotPotion();
  }
}

void MarketItemController::BuyRapidFirePotion() { Buy("HastePotion"); }
void MarketItemController::BuySpeedPotion() { Buy("SpeedPotion"); }
void MarketItemController::BuyLongShotPotion() { Buy("LongShotPotion"); }

void MarketItemController::Buy(const char* itemName) {
  ReduceCoins();
  if (AllItemsController* bar = AllItemsController::find(world())) bar->AddItem(itemName, kFullTimer, true);
  if (eng::SoundSource* sound = auSound.get()) sound->play();
}

void MarketItemController::ReduceCoins() {
  Variables::Coins::TotalCoins -= eng::Decimal(PriceInCoins());
  // A level starts with the purse saved under the highest key, which for the level being
  // played is the one before it (0 in level 1): money spent stays spent after a death.
  if (GameData* data = GameData::Data) {
    data->LevelsCompletedWithCoins.set(Variables::Levels::CurrentLevel - 1, Variables::Coins::TotalCoins);
    data->Save();
  }
}
