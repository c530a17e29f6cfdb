// The intro's per-step checks: each physics step runs them in this order, and each acts
// only when its actors exist.
#include "scenes/intro_scene_controller.h"

#include "objects/player_controller.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/render/camera.h"
#include "platform/world.h"
#include "scenes/intro_story_texts.h"
#include "scenes/story_knight_controller.h"
#include "shared/fader_controller.h"
#include "shared/variables.h"
#include "sound/intro_sound_controller.h"

namespace {
constexpr float kScreen1X = 0;
constexpr float kScreen2X = 16.5f;
constexpr float kScreen3X = 33;
constexpr float kScreen4X = 49.5f;
constexpr float kScreen5X = 66;

constexpr float kDragonWalkSpeed = 2;
constexpr float kPrincessWalkSpeed = 2;
constexpr float kKnightWalkSpeed = 2;
constexpr float kDragonLeavesX = 45;
// The dragon lifts the princess: both rise to these points at kLiftSpeed.
constexpr eng::Vec2 kDragonLifted{21.2f, 1.26f};
constexpr eng::Vec2 kPrincessLifted{20.9f, 0.46f};
constexpr float kLiftSpeed = 6;
// Once the second knight is burnt the dragon glides over to the princess.
constexpr eng::Vec2 kDragonAtPrincess{21.2f, 0.49f};
constexpr float kGlideSpeed = 2;
constexpr float kCameraFollowsDragonX = 4;

constexpr float kFirstFlameDelay = 0.5f;
constexpr float kSecondFlameDelay = 2.5f;
constexpr float kFlameForce = 1;
constexpr float kFirstFlameAngle = 1;
constexpr float kSecondFlameAngle = 2;

constexpr float kPlayerStopsAtKing = 48;
constexpr float kPlayerStopsAtScreen5 = 66;
constexpr float kPlayerLeaves = 71.3f;
constexpr float kCameraFollowsPlayerToScreen4 = 38;
constexpr float kCameraFollowsPlayerToScreen5 = 54.5f;
constexpr float kCameraSpeedToScreen3 = 4;
constexpr float kHelpBubbleDelay = 1;
constexpr float kKingBubbleSeconds = 5;
constexpr eng::Vec3 kKingBubblePosition{50.5f, 0.7f, 0};

// Without a camera this gives 0, which is left of screen 2, so a check that waits for 16.5 or more
// stays closed.
float cameraX(const eng::Camera* camera) { return camera ? camera->object().position().x : 0; }
}  // namespace

// The listeners come before the camera and the beats, so those see the flags set in the same step.
// The camera may be null, and each check that takes it copes with that.
void IntroSceneController::onPhysicsStep() {
  eng::Camera* camera = MainCamera.get();
  ListenDragonMovement();
  ListenPrincessMovement();
  ListenKnightsMovement();
  ListenPlayerMovement();
  MoveCameraAtScreen2(camera);
  MoveCameraBackWhenDragonIsAtScreen2(camera);
  TypeAdditionalTextAtScreen1();
  ShowPrincessHelpBubble(camera);
  MoveCameraAtScreen3(camera);
  TypeTextAtScreen3(camera);
  MoveCameraAtScreen4(camera);
  ShowKingBubble();
  MoveCameraAtScreen5(camera);
  TypeTextAtScreen5(camera);
  ChangeSceneToLevels();
}

void IntroSceneController::ListenDragonMovement() {
  eng::Object* dragon = goDragon.get();
  if (!dragon) return;
  // Inside the range the dragon is halted on every step, so setting moveDragonRight has a lasting
  // effect again only once the glide has carried it past 14.5.
  if (IsDragonAtScreen2()) moveDragonRight = false;
  if (eng::Body* body = rbDragon.get())
    body->setVelocity(moveDragonRight ? eng::Vec2{kDragonWalkSpeed, body->velocity().y} : eng::Vec2{0, 0});
  // Runs until the dragon reaches y 1.26. MoveTowards lands on that height exactly, so the test
  // then fails; if it went on succeeding, the pull towards x 21.2 would hold the dragon back when
  // it flies off.
  if (IsDragonAtPrincess() && dragon->position().y < kDragonLifted.y) {
    float step = kLiftSpeed * stepSeconds();
    MoveTowards(*dragon, kDragonLifted, step);
    if (eng::Object* princess = goPrincess.get()) MoveTowards(*princess, kPrincessLifted, step);
  }
  if (dragon->position().x >= kDragonLeavesX) {
    dragon->destroy();
    if (eng::Object* princess = goPrincess.get()) princess->destroy();
  }
}

void IntroSceneController::ListenPrincessMovement() {
  if (!goPrincess || !movePrincessRight) return;
  if (eng::Body* body = rbPrincess.get()) body->setVelocity({kPrincessWalkSpeed, body->velocity().y});
}

void IntroSceneController::ListenKnightsMovement() {
  if (eng::Object* knight = goKnight1.get()) {
    if (eng::Body* body = rbKnight1.get()) {
      bool arrived = IsSoldierAtSreen2(*knight, knight1StartPosition);
      body->setVelocity(arrived ? eng::Vec2{0, 0} : eng::Vec2{-kKnightWalkSpeed, body->velocity().y});
    }
  }
  eng::Object* knight = goKnight2.get();
  if (!knight) return;
  if (eng::Body* body = rbKnight2.get()) {
    if (IsSoldierAtSreen2(*knight, knight2StartPosition)) {
      // Both flames are ordered once, when the second knight arrives. Counting the 0.8 s that
      // Flame waits, they appear 1.3 s and 3.3 s after that.
      if (Run10) {
        Run10 = false;
        startRoutine(FlameWithDelay(kFirstFlameDelay, kFlameForce, kFirstFlameAngle));
        startRoutine(FlameWithDelay(kSecondFlameDelay, kFlameForce, kSecondFlameAngle));
      }
      body->setVelocity({0, 0});
    } else {
      body->setVelocity({-kKnightWalkSpeed, body->velocity().y});
    }
  }
  eng::Object* dragon = goDragon.get();
  KnightController* second = scKnight2.get();
  // The glide waits for the second knight's death and ends when x reaches 21.2, which MoveTowards
  // hits exactly and IsDragonAtPrincess takes as arrival.
  if (dragon && second && second->IsKnightDead && dragon->position().x < kDragonAtPrincess.x)
    MoveTowards(*dragon, kDragonAtPrincess, kGlideSpeed * stepSeconds());
}

void IntroSceneController::ListenPlayerMovement() {
  eng::Object* player = goPlayer.get();
  if (!player) return;
  float x = player->position().x;
  // Run7 lets the flag be cleared here once only. Otherwise every step past 48 would clear it
  // again and DestoryKingBubble could not send him on. Run9 does the same at 66 for
  // ForcePlayerMove.
  if (x >= kPlayerStopsAtKing && Run7) {
    movePlayerRight = false;
    Run7 = false;
  }
  if (x >= kPlayerStopsAtScreen5 && Run9) {
    Run9 = false;
    movePlayerRight = false;
  }
  // Up to x 48 he always walks; past it only movePlayerRight counts. So he stands at 48 for the 5
  // s of the king's bubble, walks to 66, and stands again until the text there lets him go.
  Variables::Player::MovePlayerRight = x < kPlayerStopsAtKing || movePlayerRight;
  // Nothing else stops him in the intro (no controls are on): the walk ends where it ends.
  if (!Variables::Player::MovePlayerRight)
    if (PlayerController* hero = scPlayer.get()) hero->StopMovement();
}

void IntroSceneController::MoveCameraAtScreen2(eng::Camera* camera) {
  // This pan happens twice: CameraGoneRight shuts it off after the arrival at 16.5, and
  // TypeAdditionalTextAtScene1 opens it again.
  if (goDragon && goDragon->position().x >= kCameraFollowsDragonX && !CameraGoneRight)
    MoveCameraRightAtPoint(camera, kScreen2X);
}

void IntroSceneController::MoveCameraBackWhenDragonIsAtScreen2(eng::Camera* camera) {
  // CameraGoneLeft is never cleared, so the second pan to the right is not undone. The first one,
  // at speed 4, takes about 4.1 s from the moment the dragon passes x 4, and the dragon needs 4.25
  // s to reach 12.5. The camera is thus only just there when the scratch is due, and a much slower
  // CameraSpeed would miss it.
  if (!goDragon || !CameraGoneRight || CameraGoneLeft) return;
  if (IsDragonNearScreen2() && Run1) {
    if (IntroSoundController* sound = scIntroSound.get()) sound->PlayScratchWhenDragonAtScene2();
    Run1 = false;
  }
  if (IsDragonAtScreen2()) MoveCameraLeftAtPoint(camera, kScreen1X);
}

void IntroSceneController::TypeAdditionalTextAtScreen1() {
  if (!goDragon || !IsDragonAtScreen2() || !CameraGoneLeft || !Run2) return;
  Run2 = false;
  startRoutine(TypeAdditionalTextAtScene1(tmText1, IntroStoryTexts::kAddition1));
}

void IntroSceneController::ShowPrincessHelpBubble(eng::Camera* camera) {
  if (!goDragon || !IsDragonAtScreen2() || cameraX(camera) < kScreen2X) return;
  // Both flags together mean the second pan is over: during the first, CameraGoneLeft is still
  // false, and during the second, CameraGoneRight is.
  if (!CameraGoneRight || !CameraGoneLeft || !Run3) return;
  Run3 = false;
  startRoutine(ShowHelpBubble(kHelpBubbleDelay));
}

void IntroSceneController::MoveCameraAtScreen3(eng::Camera* camera) {
  eng::Object* dragon = goDragon.get();
  if (!dragon) return;
  if (IsDragonAtPrincess()) dragonHasPrincess = true;
  if (dragon->position().y >= kDragonAtPrincess.y && dragonHasPrincess) {
    // Brings the speed back down from the 20 of the second pan; the later pans to screens 4 and 5
    // use this value too.
    CameraSpeed = kCameraSpeedToScreen3;
    MoveCameraRightAtPoint(camera, kScreen3X);
  }
}

void IntroSceneController::TypeTextAtScreen3(eng::Camera* camera) {
  if (!camera || cameraX(camera) < kScreen3X || !Run4) return;
  Run4 = false;
  startRoutine(TypeTextAtScreen3(tmText2, IntroStoryTexts::kText2));
  moveDragonRight = true;
  movePrincessRight = true;
}

void IntroSceneController::MoveCameraAtScreen4(eng::Camera* camera) {
  // This stays true while the camera heads for screen 5, but MoveCameraRightAtPoint never moves
  // left, so the camera is not pulled back to 49.5.
  if (goPlayer && goPlayer->position().x >= kCameraFollowsPlayerToScreen4) MoveCameraRightAtPoint(camera, kScreen4X);
}

void IntroSceneController::ShowKingBubble() {
  if (!goPlayer || goPlayer->position().x < kPlayerStopsAtKing || !Run5) return;
  Run5 = false;
  goKingBubble = &world().instantiate(kKingBubbleTemplate, kKingBubblePosition);
  startRoutine(DestoryKingBubble(kKingBubbleSeconds));
}

void IntroSceneController::MoveCameraAtScreen5(eng::Camera* camera) {
  if (goPlayer && goPlayer->position().x >= kCameraFollowsPlayerToScreen5) MoveCameraRightAtPoint(camera, kScreen5X);
}

void IntroSceneController::TypeTextAtScreen5(eng::Camera* camera) {
  if (!goPlayer || !camera || cameraX(camera) < kScreen5X || !Run6) return;
  Run6 = false;
  startRoutine(TypeTextAtScreen5(tmText3, IntroStoryTexts::kText3));
}

void IntroSceneController::ChangeSceneToLevels() {
  if (!goPlayer || goPlayer->position().x < kPlayerLeaves || !Run8) return;
  if (IntroSoundController* sound = scIntroSound.get()) sound->StopBackgroundMusicWhenIntroIsComplete(this);
  if (FaderController* fader = scFader.get()) startRoutine(fader->FadeOut([this] { GoToLevel1(); }));
  // Later steps still find him past 71.3, and without this each would start another fade.
  Run8 = false;
}
