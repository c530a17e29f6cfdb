// The won-amount pop-up: the value of the coin just picked up (Variables::Coins::CoinWon
// when the pop-up is made), rising slowly for one second.
#pragma once

#include "objects/won_pop_up.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/render/world_text.h"

class CoinNumWonController : public eng::Component {
 public:
  eng::Ref<eng::WorldText> tmCoin;
  eng::Ref<CoinNumWonController> scCoin;

  eng::Routine DestroyObject(eng::Ref<eng::Object> gameoObject, float delay);
  void ListenMovement();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("tmCoin", &C::tmCoin, "the world text that shows the amount; its own object's when not set");
  }

 protected:
  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;

 private:
  Rise rise;
};
