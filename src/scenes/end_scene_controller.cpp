#include "scenes/end_scene_controller.h"

#include "platform/object.h"
#include "platform/services/app_facts.h"
#include "platform/world.h"
#include "scenes/story_typewriter.h"
#include "scenes/menu_screen_helpers.h"
#include "shared/background_music_controller.h"
#include "shared/variables.h"

namespace {
constexpr float kStopMusicAfterSeconds = 4;
constexpr float kGoToMenuAfterSeconds = 7;
}  // namespace

void EndSceneController::onCreate() {
  sceneSwitcher.emplace(world());
  // The Hero placed in the scene walks on by himself.
  Variables::Player::MovePlayerRight = true;
  TypeTextAtScreen();
}

// The fader and the music are looked up once every object of the scene is there: when
// this object is created, the fader that comes after it in the scene is not yet, and the
// menu would open without its fade.
void EndSceneController::onFirstFrame() {
  goFader = world().find("Fader");
  scFader = findSceneFader(world());
  goSoundControl = world().find("SoundControl");
  if (auto* app = world().system<eng::AppFacts>()) app->keepAwake(true);
}

void EndSceneController::TypeTextAtScreen() { startRoutine(TypeTextAtScene(tmText, kEndText)); }

eng::Routine EndSceneController::TypeTextAtScene(eng::Ref<eng::Label> label, std::string text) {
  co_await StoryTypewriter::Type(world(), StoryTypewriter::into(label), std::move(text), StoryTypewriter::StoryControls());
  invoke("StopMusic", kStopMusicAfterSeconds);
  invoke("GoToMenu", kGoToMenuAfterSeconds);
}

void EndSceneController::StopMusic() {
  eng::Object* music = goSoundControl.get();
  if (auto* sc = music ? music->get<BackgroundMusicController>() : nullptr) sc->StopEndMusic();
}

void EndSceneController::GoToMenu() {
  fadeOutThen(*this, scFader.get(), [this] { sceneSwitcher->GoToMenu(); });
}
