// The market's rewarded-video tile: its watch button is usable while the ads service has
// a video ready; a video watched to the end adds 20 coins to the purse. Every result is
// written to the debug log. The coins are saved with the purse the next time it is written
// (a potion bought, the level completed). Its texts and icon come from its template.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/services/ads.h"

namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng

class MarketItemAdRewardController : public eng::Component {
 public:
  static constexpr int kRewardCoins = 20;

  std::string myPlacementId = "rewardedVideo";

  void BtnWatchClick();
  // The ads service's result of a shown video.
  void OnAdFinished(const std::string& placementId, eng::AdResult showResult);

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("myPlacementId", &C::myPlacementId, "the ads service's placement to show");
    c.op("BtnWatchClick", &C::BtnWatchClick);
  }

 protected:
  void onFirstFrame() override;
  void onFrame() override;
  void onDestroy() override;

 private:
  eng::AdsService* ads() const;

  eng::Ref<eng::Object> goIcon, goTitle, goDesc, goPrice, goBtnWatch;
  eng::Ref<eng::Image> imgIcon;
  eng::Ref<eng::Label> txtTitle, txtDesc, txtPrice;
  eng::Ref<eng::Button> btnWatch;
};
