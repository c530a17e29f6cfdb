/*
 * Runs a level as four one-way stages polled every frame: walk-in, last enemy beaten, right wall
 * passed, screen left. Each stage has its own Run flag that it clears when done, and the last two
 * also wait for isLevelComplete, which CompleteLevel sets. The stages reach the player, camera and
 * enemy counts through the shared Variables, so onFirstFrame resets those for the new level. The
 * level number is read first, since the enemy count, the save entry and the analytics event all
 * depend on it.
 */
#include "scenes/i_level_scene_controller.h"

#include <charconv>
#include <string>

#include "objects/player_controller.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/render/camera.h"
#include "platform/services/analytics.h"
#include "platform/world.h"
#include "shared/fader_controller.h"
#include "shared/game_data.h"
#include "shared/variables.h"
#include "ui/screen_notice.h"

namespace {
constexpr int kEnemyOrderBase = 20;
// How far past the screen's right edge the Hero walks before the next level loads.
constexpr float kLeaveBeyondScreen = 0.7f;
constexpr const char* kOpenedWallLayer = "LevelSplitterIgnored";
constexpr const char* kEnemyParts[] = {"Enemy", "Bubble/Body", "Rotating", "Dead",
                                       "Showing", "ShowingLeft", "ShowingRight"};
}  // namespace

int ILevelSceneController::enemiesLeft() {
  // Looked up without inserting: a missing level must give -1, since a 0 here would make
  // CompleteLevel open the wall at once.
  auto it = Variables::Levels::LevelEnemies.find(Variables::Levels::CurrentLevel);
  return it == Variables::Levels::LevelEnemies.end() ? -1 : it->second;
}

void ILevelSceneController::onFirstFrame() {
  ReadLevelNumber();
  // The counts start afresh from the initial table, so a level played again does not begin with
  // enemies already struck off.
  Variables::Levels::LevelEnemies = Variables::Levels::InitLevelEnemies;
  // Reaching level 1 counts as having seen the intro story.
  if (GameData::Data && !GameData::Data->IsIntroDisplayed && Variables::Levels::CurrentLevel == 1) {
    GameData::Data->IsIntroDisplayed = true;
    GameData::Data->Save();
  }
  FindObjects();
  // Found first, then switched off for the walk-in; MovePlayerToStartPosition turns it back on
  // behind the Hero.
  if (goLevelSplitterLeft) goLevelSplitterLeft->setActive(false);
  Variables::Player::MovePlayerRight = true;
  // The walk-in is the level's, not the player's: a level entered with the controls still
  // on (start over from inside a level) would otherwise stop him where he stands.
  Variables::Player::ControlsEnabled = false;
  Variables::Player::ActionsEnabled = false;
  Variables::Levels::IsLevelComplete = false;
  Variables::Camera::IsCameraOnPlayer = false;
  if (goPlayer && scPlayer) goPlayer->setPosition(scPlayer->InitPosition);
  sceneSwitcher.emplace(world());
  AssignOrderToEnemies();
  Variables::UI::IsMarketOpen = false;
  if (auto* analytics = world().system<eng::AnalyticsService>())
    analytics->customEvent("level_start", {{"level_index", Variables::Levels::CurrentLevel}});
}

void ILevelSceneController::ReadLevelNumber() {
  std::string name = world().sceneName();
  const std::string prefix = "Level";
  // "Level12" leaves "12" and gives 12; "Level7b" leaves "7b", where parsing stops before the end,
  // so the number is not taken.
  for (size_t at = name.find(prefix); at != std::string::npos; at = name.find(prefix)) name.erase(at, prefix.size());
  int level = 0;
  auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), level);
  // A scene not named "Level<n>" leaves the level number as it was.
  if (error == std::errc() && end == name.data() + name.size()) Variables::Levels::CurrentLevel = level;
}

void ILevelSceneController::FindObjects() {
  goPlayer = world().find("Player");
  goLevelSplitterLeft = world().find("LevelSpliterLeft");
  goLevelSplitterRight = world().find("LevelSpliterRight");
  goImgBackground = world().find("ImgBackground");
  goFader = world().find("Fader");
  goArrowRight = world().find("ArrowRight");
  if (goArrowRight) goArrowRight->setActive(false);
  if (goImgBackground) srImgBackground = goImgBackground->get<eng::Sprite>();
  if (goFader) scFader = goFader->get<FaderController>();
  if (goPlayer) {
    rbPlayer = goPlayer->get<eng::Body>();
    scPlayer = goPlayer->get<PlayerController>();
  }
}

void ILevelSceneController::onFrame() {
  MovePlayerToStartPosition();
  CompleteLevel();
  PassRightSplitter();
  LeaveScreen();
}

void ILevelSceneController::MovePlayerToStartPosition() {
  if (!Run2 || !goPlayer || !scPlayer) return;
  if (goPlayer->position().x < scPlayer->StartPosition.x) return;
  // He may have overshot between frames, so he is stopped and put exactly on the start position.
  if (rbPlayer) rbPlayer->setVelocity({0, 0});
  goPlayer->setPosition(scPlayer->StartPosition);
  if (goLevelSplitterLeft) goLevelSplitterLeft->setActive(true);
  Variables::Player::ControlsEnabled = true;
  Variables::Player::ActionsEnabled = true;
  Variables::Player::MovePlayerRight = false;
  Variables::Camera::IsCameraOnPlayer = true;
  Variables::Player::MoveSpeed = usableMoveSpeed(GameData::Data ? GameData::Data->MoveSpeed : 0);
  Run2 = false;
}

void ILevelSceneController::CompleteLevel() {
  if (enemiesLeft() != 0 || !Run1) return;
  // This member means the enemies are beaten; the shared Variables::Levels::IsLevelComplete turns
  // true only later, when the Hero passes the right wall.
  isLevelComplete = true;
  Run1 = false;
  // The wall changes layer but stays in place, because PassRightSplitter still uses its x as the
  // finish line.
  if (goLevelSplitterRight) goLevelSplitterRight->setLayer(world().layers().index(kOpenedWallLayer));
  if (goArrowRight) goArrowRight->setActive(true);
}

void ILevelSceneController::PassRightSplitter() {
  if (!goPlayer || !isLevelComplete || !Run3 || !goLevelSplitterRight) return;
  if (!(goPlayer->position().x > goLevelSplitterRight->position().x)) return;
  Variables::Player::MovePlayerRight = true;
  Variables::Player::ControlsEnabled = false;
  Variables::Levels::IsLevelComplete = true;
  if (goArrowRight) goArrowRight->setActive(false);
  RecordLevelCoins();
  Run3 = false;
}

void ILevelSceneController::LeaveScreen() {
  if (!goPlayer || !isLevelComplete || !Run4) return;
  eng::Camera* camera = eng::Camera::main(world());
  if (!camera) return;
  float screenRight = camera->viewRect().right();
  // With the screen's right edge at x 10 he must get past 10.7; the edge is read each frame, so it
  // follows the camera.
  if (!(goPlayer->position().x > screenRight + kLeaveBeyondScreen)) return;
  Run4 = false;
  goToNextLevelOrSayMissing(*this, *sceneSwitcher);
}

void ILevelSceneController::RecordLevelCoins() {
  if (!GameData::Data) return;
  GameData::Data->LevelsCompletedWithCoins.set(Variables::Levels::CurrentLevel, Variables::Coins::TotalCoins);
  GameData::Data->Save();
}

// The order goes up once per enemy, however many of the listed parts it has; parts that are
// missing or carry no sprite are skipped. Numbering restarts at 20 on each call, so a later call
// renumbers every enemy found.
void ILevelSceneController::AssignOrderToEnemies() {
  int order = kEnemyOrderBase;
  for (eng::Object* enemy : world().findAllWithTag("EnemyParent")) {
    for (const char* part : kEnemyParts)
      if (eng::Object* child = enemy->find(part))
        if (auto* sprite = child->get<eng::Sprite>()) sprite->sortingOrder = order;
    ++order;
  }
}
