/*
 * Finds the two notices and their labels once, then polls the shared flags every frame and brings
 * objects and texts in line with them.
 */
#include "ui/level_banners_controller.h"

#include <string>

#include "platform/object.h"
#include "platform/ui/label.h"
#include "shared/variables.h"

namespace {
void show(eng::Object* o, bool shown) {
  // Acts only on a change, so the calls made every frame leave an object already in the right
  // state alone.
  if (o && o->activeSelf() != shown) o->setActive(shown);
}

void setText(eng::Label* label, const std::string& text) {
  if (label && label->text != text) label->text = text;
}
}  // namespace

void LevelBannersController::onFirstFrame() {
  goPaused = object().find("Paused");
  goComplete = object().find("Complete");
  if (eng::Object* title = object().find("Complete/Title")) txtTitle = title->get<eng::Label>();
  if (eng::Object* coins = object().find("Complete/Coins")) txtCoins = coins->get<eng::Label>();
}

void LevelBannersController::onFrame() {
  show(goPaused.get(), Variables::UI::IsGamePaused);
  bool complete = Variables::Levels::IsLevelComplete;
  show(goComplete.get(), complete);
  // The texts are kept current only while the notice is up.
  if (!complete) return;
  setText(txtTitle.get(), "Level " + std::to_string(Variables::Levels::CurrentLevel) + " complete");
  setText(txtCoins.get(), "Coins: " + Variables::Coins::TotalCoins.toStringAtMostOneDecimal());
}
