/*
 * Runs the rewarded-video tile. The first frame looks up the tile's parts and binds both the
 * button's click and the ads service's results. From then on each frame refreshes the button, a
 * press shows the placement, and the result arrives later through the listener, where the coins
 * are paid. The listener is registered under the component itself, and onDestroy takes it off by
 * the same key.
 */
#include "ui/market_item_ad_reward_controller.h"

#include "platform/log.h"
#include "platform/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/world.h"
#include "shared/variables.h"

namespace {
template <class T>
eng::Ref<T> componentOf(const eng::Ref<eng::Object>& o) {
  // A missing child gives a null ref here, so a ref must be tested before use.
  return o ? o->get<T>() : nullptr;
}
}  // namespace

eng::AdsService* MarketItemAdRewardController::ads() const { return world().system<eng::AdsService>(); }

void MarketItemAdRewardController::onFirstFrame() {
  eng::Object& tile = object();
  goIcon = tile.find("Icon");
  goTitle = tile.find("Title");
  goDesc = tile.find("Desc");
  goPrice = tile.find("Price");
  imgIcon = componentOf<eng::Image>(goIcon);
  txtTitle = componentOf<eng::Label>(goTitle);
  txtDesc = componentOf<eng::Label>(goDesc);
  txtPrice = componentOf<eng::Label>(goPrice);
  goBtnWatch = tile.find("BtnWatch");
  btnWatch = componentOf<eng::Button>(goBtnWatch);
  // A handler in the template can name the tile's children but not the tile itself, so
  // the click is bound here.
  if (eng::Button* button = btnWatch.get()) {
    eng::Ref<MarketItemAdRewardController> self = this;
    button->addOnClick([self] {
      if (MarketItemAdRewardController* reward = self.get()) reward->BtnWatchClick();
    });
  }
  if (eng::AdsService* service = ads()) {
    // The callback holds a bare this, so it must not outlive the component: onDestroy has to
    // remove the listener.
    service->addListener(*this, eng::AdsListener{.finished = [this](const std::string& placement, eng::AdResult r) {
                                   OnAdFinished(placement, r);
                                 }});
  }
}

void MarketItemAdRewardController::onFrame() {
  eng::AdsService* service = ads();
  if (eng::Button* button = btnWatch.get()) button->interactable = service && service->isReady(myPlacementId);
}

void MarketItemAdRewardController::BtnWatchClick() {
  eng::AdsService* service = ads();
  eng::Button* button = btnWatch.get();
  // Readiness is asked again because interactable dates from the last onFrame and the video may
  // have gone since.
  if (!service || !button || !button->interactable || !service->isReady(myPlacementId)) return;
  service->show(myPlacementId);
}

void MarketItemAdRewardController::OnAdFinished(const std::string& placementId, eng::AdResult showResult) {
  eng::logLine("Rewarded video " + placementId + ": " + std::string(eng::adResultName(showResult)));
  // Any result but Finished leaves the purse alone; a finished video turns 50 coins into 70.
  if (showResult == eng::AdResult::Finished) Variables::Coins::TotalCoins += kRewardCoins;
}

void MarketItemAdRewardController::onDestroy() {
  if (eng::AdsService* service = ads()) service->removeListener(*this);
}
