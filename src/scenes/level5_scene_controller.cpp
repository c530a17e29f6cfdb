/*
 * Plays a cut scene on top of the plain level controller, as a chain of flags that onFrame()
 * checks one after another. StartScene() takes the controls and starts the first pan,
 * BreakBridge() drops the planks and schedules SceneEnd(), and the pan after that leads to
 * ReturnControls(), which sets IsScenePlayed and so ends the chain. Run4 and Run6 let the start
 * and the fall happen once each. The floor swap at the level's end stands outside the chain.
 */
#include "scenes/level5_scene_controller.h"

#include <string>

#include "objects/archer1_controller.h"
#include "objects/i_enemy_controller.h"
#include "objects/player_controller.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/world.h"
#include "shared/variables.h"

namespace {
constexpr float kBridgeBreaksAtX = 0.6f;  // the barbarian's x on the bridge when it gives way
constexpr float kCameraPanSpeed = 6;      // units per second
constexpr float kSceneEndDelay = 2;       // seconds from the fall to the controls' return
constexpr const char* kFallenLayer = "Platform";
constexpr size_t kBridgeBodies = std::size(Level5SceneController::kBridgeFall);

void show(const eng::Ref<eng::Object>& o, bool shown) {
  if (o) o->setActive(shown);
}
}  // namespace

std::vector<eng::Body*> Level5SceneController::BridgeBodies() const {
  std::vector<eng::Body*> bodies;
  if (goBridge) goBridge->getAllInChildren(bodies);
  return bodies;
}

void Level5SceneController::onFirstFrame() {
  ILevelSceneController::onFirstFrame();
  // Held kinematic from the first frame, the bridge's bodies stay in place until BreakBridge()
  // releases them.
  for (eng::Body* body : BridgeBodies()) body->setKinematic(true);
  // Where the view's left edge meets the left edge of the level's left wall.
  eng::Camera* camera = eng::Camera::main(world());
  if (!camera) return;
  eng::Vec3 at = camera->object().position();
  float wallLeft = 0;
  if (goLevelSplitterLeft) {
    auto* box = goLevelSplitterLeft->get<eng::BoxCollider>();
    wallLeft = goLevelSplitterLeft->position().x - (box ? box->size.x / 2 : 0);
  }
  // A wall at x -9 with a box 1 wide has its left edge at -9.5; with a view 16 wide the camera's
  // centre goes to -1.5. Both targets get this place, so the second pan has a way to go only if
  // the camera has moved since the first.
  at.x = wallLeft + camera->viewWidth() / 2;
  cameraScenePositinon = at;
  cameraStartPositinon = at;
}

void Level5SceneController::onFrame() {
  ILevelSceneController::onFrame();
  if (!IsScenePlayed) {
    eng::Camera* camera = eng::Camera::main(world());
    if (goPlayer && scPlayer && goPlayer->position().x >= scPlayer->StartPosition.x && Run4) StartScene();
    if (SceneStarted && camera && PanCamera(*camera, cameraScenePositinon)) SceneStarted = false;
    // Stays set once he has reached x 0.6 from the right, wherever he is later; Run6 keeps the
    // break to one time.
    if (goBarbarian && goBarbarian->position().x <= kBridgeBreaksAtX) DestroyBridge = true;
    if (DestroyBridge && Run6) BreakBridge();
    if (ScenePlayed && camera && PanCamera(*camera, cameraStartPositinon)) {
      ScenePlayed = false;
      CameraBack = true;
    }
    if (CameraBack) ReturnControls();
  }
  SwapFloorsWhenLeaving();
}

// The base step gave the Hero to the player in this same frame: the scene takes him back.
void Level5SceneController::StartScene() {
  if (auto* barbarian = goBarbarian ? goBarbarian->get<IEnemyController>() : nullptr) barbarian->IsMoving = true;
  Variables::Player::ControlsEnabled = false;
  Variables::Camera::IsCameraOnPlayer = false;
  Run4 = false;
  SceneStarted = true;
}

bool Level5SceneController::PanCamera(eng::Camera& camera, eng::Vec3 target) {
  eng::Object& cam = camera.object();
  // Only x decides whether the camera has arrived, and the test is exact, so it relies on
  // moveTowards() ending on the target itself. At 60 frames a second one step is 0.1 units.
  if (cam.position().x != target.x)
    cam.setPosition(eng::moveTowards(cam.position(), target, kCameraPanSpeed * world().time.deltaTime));
  return cam.position().x == target.x;
}

void Level5SceneController::BreakBridge() {
  if (goFirstBarbarian)
    if (auto* sprite = goFirstBarbarian->get<eng::Sprite>()) sprite->flipX = false;
  std::vector<eng::Body*> bodies = BridgeBodies();
  int platform = world().layers().index(kFallenLayer);
  // Stops at the shorter of the two lists, so a bridge with more than five bodies reads nothing
  // past kBridgeFall. The second body, for example, turns to -15 degrees and falls at half
  // gravity.
  for (size_t i = 0; i < bodies.size() && i < kBridgeBodies; ++i) {
    bodies[i]->setKinematic(false);
    eng::Object& plank = bodies[i]->object();
    plank.setLayer(platform);
    plank.setLocalRotation({0, 0, kBridgeFall[i].rotationDegrees});
    bodies[i]->setGravityScale(kBridgeFall[i].gravityScale);
  }
  show(goFloor1, true);
  show(goFloor2, true);
  show(goFloor3, false);
  Run6 = false;
  invoke("SceneEnd", kSceneEndDelay);
}

void Level5SceneController::SceneEnd() { ScenePlayed = true; }

void Level5SceneController::ReturnControls() {
  Variables::Player::ControlsEnabled = true;
  Variables::Player::ActionsEnabled = true;
  Variables::Camera::IsCameraOnPlayer = true;
  if (auto* archer = goArcher ? goArcher->get<Archer1Controller>() : nullptr) archer->EnableShooting = true;
  IsScenePlayed = true;
}

void Level5SceneController::SwapFloorsWhenLeaving() {
  // Tested each frame, after the cut scene's steps, so once both conditions hold this state of the
  // floors wins over the one BreakBridge() sets.
  if (enemiesLeft() != 0 || !Variables::Levels::IsLevelComplete) return;
  show(goFloor1, false);
  show(goFloor2, false);
  show(goFloor3, true);
}

void Level5SceneController::CheckScene(const GroundBelow&, std::vector<std::string>& faults) const {
  // Tells whether the reference is set, so that the checks after && look into an object only when
  // there is one.
  auto need = [&](const eng::Ref<eng::Object>& o, const char* field) {
    if (!o) faults.push_back(std::string("the level's controller has no ") + field);
    return bool(o);
  };
  if (need(goBarbarian, "goBarbarian") && !goBarbarian->get<IEnemyController>())
    faults.push_back("goBarbarian \"" + goBarbarian->name() + "\" is no walking enemy");
  if (need(goBridge, "goBridge") && BridgeBodies().size() != kBridgeBodies)
    faults.push_back("the bridge \"" + goBridge->name() + "\" carries " + std::to_string(BridgeBodies().size()) +
                     " bodies, its fall is written for " + std::to_string(kBridgeBodies));
  if (need(goFirstBarbarian, "goFirstBarbarian") && !goFirstBarbarian->get<eng::Sprite>())
    faults.push_back("goFirstBarbarian \"" + goFirstBarbarian->name() + "\" has no sprite to turn");
  if (need(goArcher, "goArcher")) {
    auto* archer = goArcher->get<Archer1Controller>();
    if (!archer) faults.push_back("goArcher \"" + goArcher->name() + "\" is no archer");
    else if (archer->EnableShooting) faults.push_back("the archer shoots from the start: the cut scene turns him on");
  }
  need(goFloor1, "goFloor1");
  need(goFloor2, "goFloor2");
  need(goFloor3, "goFloor3");
}
