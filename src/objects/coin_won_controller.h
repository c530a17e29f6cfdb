// The won-coin pop-up: a small picture of the coin just picked up that shoots up and is
// gone 0.3 s later.
#pragma once

#include "objects/won_pop_up.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

class CoinWonController : public eng::Component {
 public:
  eng::Ref<CoinWonController> scCoin;

  // Waits `delay` game seconds, then removes `gameoObject`.
  eng::Routine DestroyObject(eng::Ref<eng::Object> gameoObject, float delay);
  void ListenMovement();

  template <class C>
  static void describe(eng::ClassInfo<C>&) {}

 protected:
  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;

 private:
  Rise rise;
};
