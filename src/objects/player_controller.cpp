// The Hero's life cycle, his sounds and the delayed removal of what he picked up.
#include "objects/player_controller.h"

#include "platform/audio/sound_source.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/render/animator.h"
#include "platform/render/sprite.h"
#include "shared/game_data.h"
#include "shared/variables.h"

namespace {
// The bubble pop clip is silent before this point.
constexpr float kBubblePopStartSeconds = 0.4f;
}  // namespace

void PlayerController::onCreate() {
  am = object().get<eng::Animator>();
  rb = object().get<eng::Body>();
  sr = object().get<eng::Sprite>();
  goBubble = object().find("Bubble");
}

void PlayerController::onEnable() { CheckEnemyCollision = true; }

void PlayerController::onFirstFrame() {
  // A new saved game holds 0 in both, an edited or damaged one may hold values that
  // cannot be played with; either is replaced by the initial value and written at once.
  GameData* data = GameData::Data;
  if (data && repairInitialValues(*data)) data->Save();
}

void PlayerController::onFrame() {
  ListenFire();
  ListenJumb();
  ListenMovement();
}

void PlayerController::PlayAudioBubbleJumb() { PlayChildSound("AuBubbleJumb"); }
void PlayerController::PlayAudioEnemyPop() { PlayChildSound("AuEnemyPop"); }
void PlayerController::PlayAudioBubblePop() { PlayChildSound("AuBubblePop", kBubblePopStartSeconds); }

void PlayerController::PlayChildSound(const char* childName, float fromSeconds) {
  eng::Object* child = object().find(childName);
  eng::SoundSource* au = child ? child->get<eng::SoundSource>() : nullptr;
  if (!au) return;
  if (fromSeconds > 0) au->setTime(fromSeconds);
  au->play();
}

eng::Routine PlayerController::DestroyObject(eng::Ref<eng::Object> target, float delayTime) {
  co_await eng::wait(delayTime);
  if (eng::Object* o = target.get()) o->destroy();
}
