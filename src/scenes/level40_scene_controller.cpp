#include "scenes/level40_scene_controller.h"

#include "platform/object.h"
#include "platform/render/camera.h"
#include "platform/world.h"
#include "scenes/story_princess_controller.h"
#include "shared/fader_controller.h"
#include "shared/game_data.h"
#include "shared/variables.h"

namespace {
constexpr float kPrincessX = 42;  // where the Hero has reached her
constexpr float kPrincessFeet = 0.75f;  // her feet below her position
constexpr float kMostBelowFeet = 0.25f;  // ground this far below them, she drops onto it
struct DelayedCall {
  const char* op;
  float seconds;
};
// The hearts rise between 0.1 and 1.8 s, and the walk-off starts at 2 s.
constexpr DelayedCall kEnding[] = {{"ShowHeart1", 0.1f}, {"ShowHeart2", 0.5f}, {"ShowHeart3", 0.7f},
                                   {"ShowHeart4", 1.0f}, {"ShowHeart2", 1.5f}, {"ShowHeart1", 1.8f},
                                   {"EndScene", 2.0f}};
}  // namespace

void Level40SceneController::onFrame() {
  MovePlayerToStartPosition();
  CompleteLevel();
  if (!goPlayer || !isLevelComplete) return;
  float x = goPlayer->position().x;
  if (x > kPrincessX && Run5) MeetPrincess();
  if (goLevelSplitterRight && x > goLevelSplitterRight->position().x && Run6) {
    if (goArrowRight) goArrowRight->setActive(false);
    Variables::Player::ActionsEnabled = false;
    Run6 = false;
  }
  eng::Camera* camera = eng::Camera::main(world());
  if (SceneEnded && camera && x > camera->viewRect().right() && Run7) {
    Run7 = false;
    if (scFader) startRoutine(scFader->FadeOut([this] { sceneSwitcher->GoToEnd(); }));
    else sceneSwitcher->GoToEnd();
  }
}

void Level40SceneController::MeetPrincess() {
  Variables::Player::ControlsEnabled = false;
  Variables::Levels::IsLevelComplete = true;
  for (const DelayedCall& call : kEnding) invoke(call.op, call.seconds);
  // The first finish records the purse; a replay keeps that first total.
  if (GameData::Data && !GameData::Data->LevelsCompletedWithCoins.contains(Variables::Levels::CurrentLevel)) {
    GameData::Data->LevelsCompletedWithCoins.set(Variables::Levels::CurrentLevel, Variables::Coins::TotalCoins);
    GameData::Data->Save();
  }
  Run5 = false;
}

void Level40SceneController::ShowHeart(eng::Vec3 at) {
  // A delayed call runs on a hidden object too; a hidden ending makes nothing.
  if (!object().activeInHierarchy()) return;
  world().instantiate(kHeartTemplate, at);
}

void Level40SceneController::ShowHeart1() { ShowHeart({43, -0.3f, 0}); }
void Level40SceneController::ShowHeart2() { ShowHeart({43.5f, -0.3f, 0}); }
void Level40SceneController::ShowHeart3() { ShowHeart({43.2f, -0.3f, 0}); }
void Level40SceneController::ShowHeart4() { ShowHeart({43, -0.3f, 0}); }

void Level40SceneController::EndScene() {
  // A speed potion's effect does not outlive the game's end.
  if (GameData::Data) {
    GameData::Data->MoveSpeed = Variables::Player::InitialMoveSpeed;
    GameData::Data->Save();
  }
  Variables::Player::MovePlayerRight = true;
  if (auto* princess = goPrincess ? goPrincess->get<PrincessController>() : nullptr) princess->IsMoving = true;
  SceneEnded = true;
}

void Level40SceneController::CheckScene(const GroundBelow& groundBelow, std::vector<std::string>& faults) const {
  if (!goPrincess) {
    faults.push_back("the level's controller has no goPrincess");
    return;
  }
  if (!goPrincess->get<PrincessController>())
    faults.push_back("goPrincess \"" + goPrincess->name() + "\" has no PrincessController");
  eng::Vec2 at = goPrincess->position().xy();
  if (at.x <= kPrincessX)
    faults.push_back("the princess stands at x " + std::to_string(at.x) + ", not beyond the x 42 where the Hero meets her");
  std::optional<float> ground = groundBelow(at);
  if (!ground || at.y - *ground > kPrincessFeet + kMostBelowFeet)
    faults.push_back("the princess has no ground under her feet to stand and walk off on");
}
