/*
 * Shows the won amount as a world text that rises until a routine started at creation removes its
 * object. The amount is read once, in onCreate, so it must be set before the pop-up is made. The
 * rise begins on the first frame, when the maker has already placed the object.
 */
#include "objects/coin_num_won_controller.h"

#include "objects/won_pop_up.h"
#include "platform/object.h"
#include "shared/variables.h"

namespace {
constexpr float kFontSize = 5;
constexpr float kRiseSpeed = 0.5f;  // units per second
constexpr float kLifetime = 1;      // seconds
}  // namespace

void CoinNumWonController::onCreate() {
  scCoin = this;
  // A text that is already set is kept; without one on the object either, nothing is shown but the
  // timing still runs.
  if (!tmCoin) tmCoin = object().get<eng::WorldText>();
  if (tmCoin) {
    tmCoin->text = Variables::Coins::CoinWon.toString();
    tmCoin->size = worldTextSize(kFontSize);
  }
  startRoutine(DestroyObject(object().ref(), kLifetime));
}

// Where its maker put it, before anything rises this frame.
void CoinNumWonController::onFirstFrame() { rise.start(object()); }

void CoinNumWonController::onFrame() { ListenMovement(); }

eng::Routine CoinNumWonController::DestroyObject(eng::Ref<eng::Object> gameoObject, float delay) {
  return destroyAfter(gameoObject, delay);
}

void CoinNumWonController::ListenMovement() { rise.step(object(), kRiseSpeed); }
