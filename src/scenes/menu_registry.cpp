/*
 * Makes the component classes of the screens outside the levels known by name, in one pass over
 * the caller's registry. A class added to one of these screens needs its header above and its own
 * line in the function.
 */
#include "game_registry.h"
#include "platform/object.h"
#include "scenes/credit_scene_controller.h"
#include "scenes/credits_ui_controller.h"
#include "scenes/end_scene_controller.h"
#include "scenes/end_ui_controller.h"
#include "scenes/levels_scene_controller.h"
#include "scenes/loading_scene_controller.h"
#include "scenes/menu_scene_controller.h"
#include "scenes/menu_ui_controller.h"
#include "scenes/title_prompt_controller.h"
#include "ui/click_action.h"

// The component classes of the loading scene, the menu, the level selection, the end and the credits.
void registerMenuComponents(eng::Registry& registry) {
  registry.add<LoadingSceneController>("LoadingSceneController");
  registry.add<MenuSceneController>("MenuSceneController");
  registry.add<MenuUIController>("MenuUIController");
  registry.add<TitlePromptController>("TitlePromptController");
  // The names of its fields and of its three click operations come from its describe template, so
  // only the class name is given here.
  registry.add<LevelsSceneController>("LevelsSceneController");
  registry.add<ClickAction>("ClickAction");
  registry.add<EndSceneController>("EndSceneController");
  registry.add<EndUIController>("EndUIController");
  registry.add<CreditSceneController>("CreditSceneController");
  registry.add<CreditsUIController>("CreditsUIController");
}
