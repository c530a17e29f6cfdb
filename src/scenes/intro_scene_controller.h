// The intro: a scripted cut-scene over five screens side by side (camera x 0, 16.5, 33,
// 49.5, 66). Story texts are typed into three world texts; the dragon walks in, two knights
// are burnt, the dragon carries the princess off, and the Hero enters, walks across the
// screens, fires his bubble sword and walks off into level 1.
//
// The script is a set of checks run every physics step in a fixed order (onPhysicsStep);
// one-shot beats are guarded by the flags Run1 ... Run10, and the timed parts are waiting
// routines on this component (intro_scene_controller.cpp: set-up, predicates, camera pans,
// routines; intro_scene_steps.cpp: the per-step checks).
//
// Scene data the script relies on: the dragon and the princess are not pulled down by
// gravity (their bodies are driven by the velocities and moves below), the dragon starts
// left of x = 4, the knights stand on the ground between the dragon and the princess, and
// "Fader" is set as scFader.
#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/routine.h"
#include "shared/scene_switcher.h"

namespace eng {
class Body;
class Camera;
class WorldText;
}  // namespace eng

class FaderController;
class IntroSoundController;
class KnightController;
class PlayerController;

class IntroSceneController : public eng::Component {
 public:
  eng::Ref<eng::WorldText> tmText1, tmText2, tmText3;
  eng::Ref<eng::Object> goDragon, goPrincess;
  eng::Ref<eng::Camera> MainCamera;
  eng::Ref<IntroSoundController> scIntroSound;
  eng::Ref<FaderController> scFader;
  float CameraSpeed = 4;
  eng::Vec3 knight1StartPosition{27, -1.58f, 0};
  eng::Vec3 knight2StartPosition{29, -1.58f, 0};

  // --- the per-step checks, in the order onPhysicsStep runs them
  void ListenDragonMovement();
  void ListenPrincessMovement();
  void ListenKnightsMovement();
  void ListenPlayerMovement();
  void MoveCameraAtScreen2(eng::Camera* camera);
  void MoveCameraBackWhenDragonIsAtScreen2(eng::Camera* camera);
  void TypeAdditionalTextAtScreen1();
  void ShowPrincessHelpBubble(eng::Camera* camera);
  void MoveCameraAtScreen3(eng::Camera* camera);
  void TypeTextAtScreen3(eng::Camera* camera);
  void MoveCameraAtScreen4(eng::Camera* camera);
  void ShowKingBubble();
  void MoveCameraAtScreen5(eng::Camera* camera);
  void TypeTextAtScreen5(eng::Camera* camera);
  void ChangeSceneToLevels();

  // --- where the actors are
  bool IsDragonAtScreen2() const;
  bool IsDragonNearScreen2() const;
  bool IsDragonAtPrincess() const;
  static bool IsSoldierAtSreen2(const eng::Object& knight, eng::Vec3 startPosition);

  // --- camera pans, one physics step each
  void MoveCameraRightAtPoint(eng::Camera* camera, float point);
  void MoveCameraLeftAtPoint(eng::Camera* camera, float point);

  // --- typing
  void TypeTextAtScreen1();
  eng::Routine TypeTextAtScene1(eng::Ref<eng::WorldText> label, const char* text);
  eng::Routine TypeAdditionalTextAtScene1(eng::Ref<eng::WorldText> label, const char* text);
  eng::Routine TypeTextAtScreen3(eng::Ref<eng::WorldText> label, const char* text);
  eng::Routine TypeAdditionalTextAtScene3(float delay, eng::Ref<eng::WorldText> label, const char* text);
  eng::Routine TypeTextAtScreen5(eng::Ref<eng::WorldText> label, const char* text);

  // --- timed beats
  eng::Routine ShowHelpBubble(float delay);
  eng::Routine ShowKnights(float delay);
  eng::Routine FlameWithDelay(float delay, float flameForce, float flameAngle);
  eng::Routine Flame(float delay, float flameForce, float flameAngle);
  eng::Routine DestoryObject(float delay, eng::Ref<eng::Object> go);
  eng::Routine DestoryKingBubble(float delay);
  eng::Routine ForcePlayerMove(float delay);
  // The last fade's callback.
  void GoToLevel1();

  // What it makes during play (checked when a scene with it loads).
  static std::vector<std::string> Spawns();
  static constexpr const char* kKingBubbleTemplate = "Prefabs/Objects/KingBubble";
  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.spawns(IntroSceneController::Spawns());
    c.field("tmText1", &C::tmText1, "story text of screen 1");
    c.field("tmText2", &C::tmText2, "story text of screen 3");
    c.field("tmText3", &C::tmText3, "story text of screen 5");
    c.field("goDragon", &C::goDragon);
    c.field("goPrincess", &C::goPrincess);
    c.field("MainCamera", &C::MainCamera);
    c.field("scIntroSound", &C::scIntroSound);
    c.field("scFader", &C::scFader, "the screen fader; the last fade-out needs it");
    c.field("CameraSpeed", &C::CameraSpeed, "units per second of rightward pans");
    c.field("knight1StartPosition", &C::knight1StartPosition, "where the first knight enters");
    c.field("knight2StartPosition", &C::knight2StartPosition, "where the second knight enters");
    c.op("GoToLevel1", &C::GoToLevel1);
  }

 protected:
  void onCreate() override;
  void onFirstFrame() override;
  void onPhysicsStep() override;

 private:
  // The Hero walks on from where text 2 ends.
  void PlayerEnters();
  // Moves the object straight towards `to` by at most `maxDistance`; it arrives exactly.
  static void MoveTowards(eng::Object& o, eng::Vec2 to, float maxDistance);
  float stepSeconds() const;

  eng::Ref<eng::Body> rbDragon, rbPrincess;
  std::optional<SceneSwitcher> sceneSwitcher;
  bool CameraGoneRight = false;
  bool CameraGoneLeft = false;
  bool Run1 = true, Run2 = true, Run3 = true, Run4 = true, Run5 = true;
  bool Run6 = true, Run7 = true, Run8 = true, Run9 = true, Run10 = true;
  bool moveDragonRight = false;
  bool movePrincessRight = false;
  bool movePlayerRight = false;
  bool dragonHasPrincess = false;
  eng::Ref<eng::Object> goHelpBubble, goKingBubble, goFlame;
  eng::Ref<eng::Object> goKnight1, goKnight2;
  eng::Ref<eng::Body> rbKnight1, rbKnight2;
  eng::Ref<KnightController> scKnight2;
  eng::Ref<eng::Object> goPlayer;
  eng::Ref<PlayerController> scPlayer;
};
