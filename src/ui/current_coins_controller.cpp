/*
 * Seeds the shared coin total once, then copies it into the label every frame.
 */
#include "ui/current_coins_controller.h"

#include "platform/object.h"
#include "shared/game_data.h"
#include "shared/variables.h"

void CurrentCoinsController::onFirstFrame() {
  txtCoins = object().get<eng::Label>();
  // Without save data the total keeps its value; with no completed level it is reset.
  if (!GameData::Data) return;
  const auto* furthest = furthestProgress(GameData::Data->LevelsCompletedWithCoins);
  Variables::Coins::TotalCoins = furthest ? furthest->second : eng::Decimal();
}

void CurrentCoinsController::onFrame() {
  if (txtCoins) txtCoins->text = Variables::Coins::TotalCoins.toStringAtMostOneDecimal();
}
