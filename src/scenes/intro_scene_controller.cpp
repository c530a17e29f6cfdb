/*
 * The parts of the intro that take time are routines that type a text or wait, then change a flag
 * or create an actor for the per-step checks to pick up. Text 1 ends by letting the dragon walk,
 * its addition by allowing a second, faster pan to the right, and text 2 by bringing in the Hero;
 * an action inside text 3 sends him on his way. Handles to actors made during play stay empty
 * until then, which keeps the checks that need them idle. Since an actor can vanish during a wait,
 * routines look it up again afterwards.
 */
#include "scenes/intro_scene_controller.h"

#include <utility>

#include "objects/player_controller.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/world_text.h"
#include "platform/services/app_facts.h"
#include "platform/world.h"
#include "scenes/intro_story_texts.h"
#include "scenes/story_flame_controller.h"
#include "scenes/story_knight_controller.h"
#include "scenes/story_typewriter.h"
#include "shared/variables.h"
#include "sound/intro_sound_controller.h"

namespace {
// Where the dragon stands still on screen 2, and where it slows down just before.
constexpr float kDragonAtScreen2Min = 13.5f;
// The stop is a range, not a point, because the dragon moves in steps and would seldom land on
// 13.5 exactly.
constexpr float kDragonAtScreen2Max = 14.5f;
constexpr float kDragonNearScreen2Min = 12.5f;
// Must not exceed the x of kDragonAtPrincess in intro_scene_steps.cpp: the glide ends exactly
// there, and a larger value here would never be reached.
constexpr float kDragonAtPrincessX = 21.2f;
// A knight stops this far left of where he entered.
constexpr float kKnightWalk = 10;
constexpr float kLeftPanSpeed = 30;

// Typing
constexpr float kTrumpetWait = 5;
constexpr float kAddition2Delay = 2;
constexpr float kPlayerWalksOnAfterShots = 2;

// Timed beats
constexpr float kKnightsAfterHelpBubble = 3;
constexpr float kKnightLifetime = 20;
constexpr float kFlameAfterTrigger = 0.8f;
constexpr eng::Vec2 kFlameFromDragon{2.5f, -0.5f};
constexpr eng::Vec3 kHelpBubblePosition{20.38f, 0.08f, 0};
constexpr eng::Vec3 kPlayerEntrance{24, -1.6f, 0};

constexpr const char* kHelpBubbleTemplate = "Prefabs/Objects/HelpBubble";
constexpr const char* kKnightTemplate = "Prefabs/Characters/Knight";
constexpr const char* kFlameTemplate = "Prefabs/Objects/IntroFire";
constexpr const char* kPlayerTemplate = "Prefabs/Characters/Player";
constexpr const char* kFlamingTrigger = "DragonFlaming";
}  // namespace

std::vector<std::string> IntroSceneController::Spawns() {
  return {kHelpBubbleTemplate, kKnightTemplate, kFlameTemplate, kPlayerTemplate, kKingBubbleTemplate};
}

void IntroSceneController::MoveTowards(eng::Object& o, eng::Vec2 to, float maxDistance) {
  eng::Vec3 p = o.position();
  eng::Vec2 d = to - p.xy();
  float length = d.length();
  // With maxDistance at least 0, a length of zero takes the first branch, so the division is never
  // by zero. With 10 units to go and 2 allowed the factor is 0.2, a fifth of the way.
  eng::Vec2 at = length <= maxDistance ? to : p.xy() + d * (maxDistance / length);
  o.setPosition(eng::Vec3{at.x, at.y, p.z});
}

void IntroSceneController::onCreate() {
  if (goDragon) rbDragon = goDragon->get<eng::Body>();
  if (goPrincess) rbPrincess = goPrincess->get<eng::Body>();
  sceneSwitcher.emplace(world());
  TypeTextAtScreen1();
}

void IntroSceneController::onFirstFrame() {
  // A phone left alone through the story must not lock its screen.
  if (auto* facts = world().system<eng::AppFacts>()) facts->keepAwake(true);
}

float IntroSceneController::stepSeconds() const { return world().time.fixedDeltaTime; }

// --- where the actors are

bool IntroSceneController::IsDragonAtScreen2() const {
  float x = goDragon->position().x;
  return x >= kDragonAtScreen2Min && x <= kDragonAtScreen2Max;
}

bool IntroSceneController::IsDragonNearScreen2() const {
  float x = goDragon->position().x;
  return x >= kDragonNearScreen2Min && x <= kDragonAtScreen2Min;
}

bool IntroSceneController::IsDragonAtPrincess() const { return goDragon->position().x >= kDragonAtPrincessX; }

// Knights walk left, so arrival means x at or below the start less 10: one entering at 27 stops at
// 17.
bool IntroSceneController::IsSoldierAtSreen2(const eng::Object& knight, eng::Vec3 startPosition) {
  return knight.position().x <= startPosition.x - kKnightWalk;
}

// --- camera pans

void IntroSceneController::MoveCameraRightAtPoint(eng::Camera* camera, float point) {
  if (!camera) return;
  eng::Object& o = camera->object();
  if (o.position().x < point) {
    MoveTowards(o, {point, o.position().y}, CameraSpeed * stepSeconds());
  } else {
    // Set on the first call that finds the camera at or past the point, which is the step after it
    // arrives.
    CameraGoneRight = true;
  }
}

void IntroSceneController::MoveCameraLeftAtPoint(eng::Camera* camera, float point) {
  if (!camera) return;
  eng::Object& o = camera->object();
  if (o.position().x > point) {
    MoveTowards(o, {point, o.position().y}, kLeftPanSpeed * stepSeconds());
  } else {
    CameraGoneLeft = true;
  }
}

// --- typing

void IntroSceneController::TypeTextAtScreen1() { startRoutine(TypeTextAtScene1(tmText1, IntroStoryTexts::kText1)); }

eng::Routine IntroSceneController::TypeTextAtScene1(eng::Ref<eng::WorldText> label, const char* text) {
  co_await StoryTypewriter::Type(world(), StoryTypewriter::into(label), text, StoryTypewriter::StoryControls());
  moveDragonRight = true;
}

eng::Routine IntroSceneController::TypeAdditionalTextAtScene1(eng::Ref<eng::WorldText> label, const char* text) {
  co_await StoryTypewriter::Type(world(), StoryTypewriter::into(label), text, {});
  // At 20 units a second the 16.5 units to screen 2 take about 0.8 s. Clearing CameraGoneRight
  // below lets MoveCameraAtScreen2 run again, while CameraGoneLeft stays set and keeps the camera
  // from being sent back a second time.
  CameraSpeed = 20;
  if (IntroSoundController* sound = scIntroSound.get()) sound->PlayDangerMusic();
  CameraGoneRight = false;
}

eng::Routine IntroSceneController::TypeTextAtScreen3(eng::Ref<eng::WorldText> label, const char* text) {
  eng::Ref<IntroSoundController> sound = scIntroSound;
  std::vector<StoryTypewriter::Control> controls{
      {.character = '|', .wait = StoryTypewriter::kStoryWait},
      {.character = '%', .wait = kTrumpetWait},
      {.character = '+', .action = [sound] {
         if (IntroSoundController* s = sound.get()) s->PlayTrumbet();
       }}};
  co_await StoryTypewriter::Type(world(), StoryTypewriter::into(label), text, std::move(controls));
  PlayerEnters();
}

eng::Routine IntroSceneController::TypeAdditionalTextAtScene3(float delay, eng::Ref<eng::WorldText> label,
                                                              const char* text) {
  co_await StoryTypewriter::Type(world(), StoryTypewriter::into(label), text, {}, delay);
}

eng::Routine IntroSceneController::TypeTextAtScreen5(eng::Ref<eng::WorldText> label, const char* text) {
  std::vector<StoryTypewriter::Control> controls{
      {.character = '|', .wait = StoryTypewriter::kStoryWait},
      {.character = '*', .action = [this] {
         if (PlayerController* player = scPlayer.get()) player->FireBubbles();
         // The walk is a separate routine, so the typing goes on while its 2 seconds run.
         startRoutine(ForcePlayerMove(kPlayerWalksOnAfterShots));
       }}};
  co_await StoryTypewriter::Type(world(), StoryTypewriter::into(label), text, std::move(controls));
}

void IntroSceneController::PlayerEnters() {
  eng::Object& hero = world().instantiate(kPlayerTemplate, kPlayerEntrance);
  goPlayer = hero.find("Player");
  if (goPlayer) scPlayer = goPlayer->get<PlayerController>();
  Variables::Player::MovePlayerRight = true;
  if (IntroSoundController* sound = scIntroSound.get()) sound->StopDangerMusicAndPlayBackgroundMusic(this);
  startRoutine(TypeAdditionalTextAtScene3(kAddition2Delay, tmText2, IntroStoryTexts::kAddition2));
}

// --- timed beats

eng::Routine IntroSceneController::ShowHelpBubble(float delay) {
  co_await eng::wait(delay);
  goHelpBubble = &world().instantiate(kHelpBubbleTemplate, kHelpBubblePosition);
  // With the caller's delay of 1 s the knights come 4 s after this beat began, and ShowKnights
  // then removes the bubble.
  startRoutine(ShowKnights(kKnightsAfterHelpBubble));
}

eng::Routine IntroSceneController::ShowKnights(float delay) {
  co_await eng::wait(delay);
  eng::Object& knight1 = world().instantiate(kKnightTemplate, knight1StartPosition);
  eng::Object& knight2 = world().instantiate(kKnightTemplate, knight2StartPosition);
  goKnight1 = &knight1;
  goKnight2 = &knight2;
  rbKnight1 = knight1.get<eng::Body>();
  rbKnight2 = knight2.get<eng::Body>();
  scKnight2 = knight2.get<KnightController>();
  // The knights' stay must outlast the burning and the glide, because ListenKnightsMovement moves
  // the dragon only while the second knight still exists. The walk takes 5 s, the second flame
  // appears 3.3 s later and the glide lasts about 4 s: roughly 12 of the 20 seconds, plus the time
  // the flame needs to do its work.
  startRoutine(DestoryObject(kKnightLifetime, goKnight1));
  startRoutine(DestoryObject(kKnightLifetime, goKnight2));
  if (eng::Object* bubble = goHelpBubble.get()) bubble->destroy();
}

eng::Routine IntroSceneController::FlameWithDelay(float delay, float flameForce, float flameAngle) {
  co_await eng::wait(delay);
  if (eng::Object* dragon = goDragon.get())
    if (auto* animator = dragon->get<eng::Animator>()) animator->setTrigger(kFlamingTrigger);
  // The animation is triggered first and the flame object follows 0.8 s later, so a delay of 0.5 s
  // puts the flame in the scene at 1.3 s.
  startRoutine(Flame(kFlameAfterTrigger, flameForce, flameAngle));
}

eng::Routine IntroSceneController::Flame(float delay, float flameForce, float flameAngle) {
  co_await eng::wait(delay);
  eng::Object* dragon = goDragon.get();
  if (!dragon) co_return;
  eng::Vec2 at = dragon->position().xy() + kFlameFromDragon;
  eng::Object& flame = world().instantiate(kFlameTemplate, eng::Vec3{at.x, at.y, 0});
  goFlame = &flame;
  if (auto* controller = flame.get<FlameController>()) {
    controller->FlameForce = flameForce;
    controller->FlameAngle = flameAngle;
  }
}

eng::Routine IntroSceneController::DestoryObject(float delay, eng::Ref<eng::Object> go) {
  co_await eng::wait(delay);
  if (eng::Object* o = go.get()) o->destroy();
}

eng::Routine IntroSceneController::DestoryKingBubble(float delay) {
  co_await eng::wait(delay);
  if (eng::Object* bubble = goKingBubble.get()) bubble->destroy();
  // Releases the Hero, whom ListenPlayerMovement has held at x 48 while the bubble showed.
  movePlayerRight = true;
}

eng::Routine IntroSceneController::ForcePlayerMove(float delay) {
  co_await eng::wait(delay);
  movePlayerRight = true;
}

void IntroSceneController::GoToLevel1() {
  // Both flags must go: ListenPlayerMovement works the shared one out anew from this one on each
  // step, so clearing the shared one alone would not last.
  movePlayerRight = false;
  Variables::Player::MovePlayerRight = false;
  if (sceneSwitcher) sceneSwitcher->GoToLevel1();
}
