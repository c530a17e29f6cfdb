#include "scenes/levels_scene_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/object.h"
#include "platform/world.h"
#include "scenes/menu_screen_helpers.h"
#include "shared/game_data.h"
#include "shared/variables.h"
#include "ui/progress_warning_ui_controller.h"

namespace {
constexpr int kAllLevels = LevelsSceneController::kLevelsPerPage * LevelsSceneController::kPages;
static_assert(kAllLevels == kLastLevel, "the pages hold every level");
constexpr int kLastPage = LevelsSceneController::kPages - 1;
constexpr float kFadeDone = 0.0001f;
constexpr const char* kLockedPicture = "Sprites/UI/locked";
constexpr const char* kLevelPicture = "Sprites/UI/Level";
constexpr const char* kBackgroundPicture = "Sprites/levels_bg";

// What the page rules read from the saved progress. Key 0 (a potion bought in level 1
// before it was done) counts as an entry like any other; keys no level has do not, so an
// edited save never locks the selection.
struct Progress {
  int count = 0;
  int highest = 0;  // meaningful when count > 0

  int nextLevel() const { return count == 0 ? 1 : highest + 1; }
};

Progress savedProgress() {
  Progress p;
  if (!GameData::Data) return p;
  const auto& levels = GameData::Data->LevelsCompletedWithCoins;
  p.count = static_cast<int>(std::count_if(levels.begin(), levels.end(),
                                            [](const auto& entry) { return countsAsProgress(entry.first); }));
  if (const auto* top = furthestProgress(levels)) p.highest = top->first;
  return p;
}

// The page of the next level; with every level done the selection opens on the first page.
int startPage(const Progress& p) {
  if (p.count == 0 || p.highest == kAllLevels) return 0;
  return std::clamp(p.highest / LevelsSceneController::kLevelsPerPage, 0, kLastPage);
}

void setShown(const eng::Ref<eng::Object>& go, bool shown) {
  if (eng::Object* o = go.get()) o->setActive(shown);
}
}  // namespace

void LevelsSceneController::onFirstFrame() {
  scFader = findSceneFader(world());
  sceneSwitcher.emplace(world());
  Progress progress = savedProgress();
  CurrentLevelGroup = startPage(progress);
  for (const auto& go : goLevels) {
    eng::Object* o = go.get();
    imgLevels.push_back(o ? o->get<eng::Image>() : nullptr);
    btnLevels.push_back(o ? o->get<eng::Button>() : nullptr);
  }
  UnlockLevels();
  UnlockArrows();
  LoadBackgrounds(CurrentLevelGroup + 1, CurrentLevelGroup + 1);
  if (progress.count == kAllLevels) {
    setShown(goStartOver, false);
    setShown(goPlayAgain, true);
  }
  Variables::UI::IsMarketOpen = false;
}

void LevelsSceneController::onFrame() { FadeImage(); }

void LevelsSceneController::SetLevel(int position, const std::string& picture, bool usable) {
  size_t i = static_cast<size_t>(position - 1);
  if (i < imgLevels.size())
    if (eng::Image* img = imgLevels[i].get()) img->setPicture(picture);
  if (i < btnLevels.size())
    if (eng::Button* btn = btnLevels[i].get()) btn->interactable = usable;
}

// The pictures carry the position on the page, not the level number, so every page uses
// the same ten; the page's background tells the pages apart.
void LevelsSceneController::UnlockLevels() {
  const GameData* data = GameData::Data;
  Progress progress = savedProgress();
  int firstOfPage = kLevelsPerPage * CurrentLevelGroup;
  for (int p = 1; p <= kLevelsPerPage; ++p) {
    bool done = data && data->LevelsCompletedWithCoins.contains(firstOfPage + p);
    SetLevel(p, done ? kLevelPicture + std::to_string(p) + "Complete" : kLockedPicture, false);
  }
  if (CurrentLevelGroup == 0 && progress.count == 0) SetLevel(1, kLevelPicture + std::string("1"), true);
  if (progress.count > 0) {
    int p = progress.highest - firstOfPage + 1;
    if (p >= 1 && p <= kLevelsPerPage) SetLevel(p, kLevelPicture + std::to_string(p), true);
  }
}

// The right arrow is never shown on the last page: besides every level done (40 entries),
// a save with an entry under key 0 as well counts 41, which the count rule alone would
// let through to a page that does not exist.
void LevelsSceneController::UnlockArrows() {
  Progress progress = savedProgress();
  int g = CurrentLevelGroup;
  bool right = progress.count >= kLevelsPerPage * g + kLevelsPerPage && g < kLastPage;
  setShown(goLeftBtn, g > 0);
  setShown(goRightBtn, right);
}

void LevelsSceneController::LoadBackgrounds(int front, int back) {
  eng::Sprite* frontSprite = ImgBackgroundFront.get();
  eng::Sprite* backSprite = ImgBackgroundBack.get();
  if (frontSprite) {
    frontSprite->setPicture(kBackgroundPicture + std::to_string(front));
    frontSprite->color.a = 1;
  }
  if (backSprite) backSprite->setPicture(kBackgroundPicture + std::to_string(back));
}

void LevelsSceneController::FadeImage() {
  eng::Sprite* front = ImgBackgroundFront.get();
  if (!front) return;
  float a = front->color.a;
  if (std::abs(a - targetAlpha) <= kFadeDone) return;
  float t = std::min(FadeRate * world().time.deltaTime, 1.0f);
  front->color.a = a + (targetAlpha - a) * t;
}

void LevelsSceneController::BtnLeftClick() {
  LoadBackgrounds(CurrentLevelGroup + 1, CurrentLevelGroup);
  CurrentLevelGroup -= 1;
  UnlockLevels();
  UnlockArrows();
  targetAlpha = 0;
}

void LevelsSceneController::BtnRightClick() {
  LoadBackgrounds(CurrentLevelGroup + 1, CurrentLevelGroup + 2);
  CurrentLevelGroup += 1;
  UnlockLevels();
  UnlockArrows();
  targetAlpha = 0;
}

void LevelsSceneController::BtnLevelClick(int level) {
  int chosen = level + kLevelsPerPage * CurrentLevelGroup;
  if (chosen == savedProgress().nextLevel()) {
    if (!sceneSwitcher) sceneSwitcher.emplace(world());
    fadeOutThen(*this, scFader.get(), [this, chosen] { sceneSwitcher->GoToLevel(chosen); });
    return;
  }
  eng::Object* warning = goProgressWarning.get();
  if (!warning) return;
  if (auto* sc = warning->get<ProgressWarningUIController>()) {
    sc->CurrentLevelGroup = CurrentLevelGroup;
    sc->LevelSelected = level;
  }
  warning->setActive(true);
}
