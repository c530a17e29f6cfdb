/*
 * Plays out a death in two stages. Switching the object on starts the show and the bookkeeping at
 * once and sets a timer; the timer's method then hands the level reload to the fader, if there is
 * one, as its end callback. onCreate has to run before either stage, because it builds the scene
 * switcher that the reload uses without a check.
 */
#include "objects/player_dying_controller.h"

#include "platform/audio/sound_source.h"
#include "platform/object.h"
#include "platform/render/animator.h"
#include "platform/render/sprite.h"
#include "platform/services/analytics.h"
#include "platform/world.h"
#include "shared/background_music_controller.h"
#include "shared/fader_controller.h"
#include "shared/game_data.h"
#include "shared/variables.h"

namespace {
constexpr float kRestartAfterSeconds = 3;
constexpr const char* kLostEvent = "lost_at_level";
}  // namespace

void PlayerDyingController::onCreate() {
  amPlayerDying = object().get<eng::Animator>();
  srPlayerDying = object().get<eng::Sprite>();
  sceneSwitcher.emplace(world());
  goFader = world().find("Fader");
  scFader = goFader ? goFader->get<FaderController>() : nullptr;
}

void PlayerDyingController::onEnable() {
  if (eng::Animator* am = amPlayerDying.get()) am->setTrigger("PlayerDying");
  if (eng::Sprite* sr = srPlayerDying.get()) sr->setShown(true);
  PlayAudioLost();
  if (auto* analytics = world().system<eng::AnalyticsService>())
    analytics->customEvent(kLostEvent, {{"level_index", Variables::Levels::CurrentLevel}});
  if (GameData* data = GameData::Data) data->ResetWhenDying();
  // The text has to match the name describe() lists for the method, so rename both together.
  invoke("GoToCurrentLevel", kRestartAfterSeconds);
}

void PlayerDyingController::PlayAudioLost() {
  goSoundControl = world().find("SoundControl");
  if (eng::Object* music = goSoundControl.get())
    if (auto* controller = music->get<BackgroundMusicController>()) controller->StopMusic();
  eng::Object* lost = object().find("AuLost");
  if (auto* au = lost ? lost->get<eng::SoundSource>() : nullptr) au->play();
}

void PlayerDyingController::GoToCurrentLevel() {
  FaderController* fader = scFader.get();
  if (!fader) {
    // Without a fader there is nothing to darken; the level still starts again.
    sceneSwitcher->GoToCurrentLevel();
    return;
  }
  // The callback holds a bare this, so the component has to live until the fade ends.
  startRoutine(fader->FadeOut([this] { sceneSwitcher->GoToCurrentLevel(); }));
}
