#include "objects/coin_won_controller.h"

#include "objects/won_pop_up.h"
#include "platform/object.h"

namespace {
constexpr float kRiseSpeed = 2;    // units per second
constexpr float kLifetime = 0.3f;  // seconds
}  // namespace

void CoinWonController::onCreate() {
  scCoin = this;
  startRoutine(DestroyObject(object().ref(), kLifetime));
}

// Where its maker put it, before anything rises this frame.
void CoinWonController::onFirstFrame() { rise.start(object()); }

void CoinWonController::onFrame() { ListenMovement(); }

eng::Routine CoinWonController::DestroyObject(eng::Ref<eng::Object> gameoObject, float delay) {
  return destroyAfter(gameoObject, delay);
}

void CoinWonController::ListenMovement() { rise.step(object(), kRiseSpeed); }
