/*
 * Types the credits as a chain of routines started on creation: each waits for its line to finish,
 * then starts the next, while the first frame asks for the screen to stay awake.
 */
#include "scenes/credit_scene_controller.h"

#include "platform/object.h"
#include "platform/services/app_facts.h"
#include "platform/world.h"
#include "scenes/story_typewriter.h"
#include "scenes/menu_screen_helpers.h"

void CreditSceneController::onCreate() {
  goFader = world().find("Fader");
  scFader = findSceneFader(world());
  sceneSwitcher.emplace(world());
  TypeTextAtScreen();
}

void CreditSceneController::onFirstFrame() {
  if (auto* app = world().system<eng::AppFacts>()) app->keepAwake(true);
}

void CreditSceneController::TypeTextAtScreen() { startRoutine(TypeTextAtScene(tmText1, kLine1, 1)); }

// The label and text are taken by value, since the routine keeps running across frames after the
// call that started it returns.
eng::Routine CreditSceneController::TypeTextAtScene(eng::Ref<eng::Label> label, std::string text, int line) {
  co_await StoryTypewriter::Type(world(), StoryTypewriter::into(label), std::move(text), StoryTypewriter::StoryControls());
  if (line == 1) startRoutine(TypeTextAtScene(tmText2, kLine2, 2));
  if (line == 2) startRoutine(TypeTextAtScene(tmText3, kLine3, 3));
}
