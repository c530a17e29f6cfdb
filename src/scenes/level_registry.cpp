/*
 * Ties component classes to the text names under which data can ask for them. One function makes a
 * single pass over the registry it is given, adding one class per call, and it keeps no state of
 * its own. Each text is the class's name letter for letter, so renaming a class means changing its
 * text here and any scene, template or map that uses the old one.
 */
#include "game_registry.h"
#include "objects/coin_num_won_controller.h"
#include "objects/coin_won_controller.h"
#include "objects/message_controller.h"
#include "platform/object.h"
#include "scenes/bestiary_controller.h"
#include "scenes/camera_controller.h"
#include "scenes/camera_level_controller.h"
#include "scenes/i_level_scene_controller.h"
#include "scenes/level33_scene_controller.h"
#include "scenes/level40_scene_controller.h"
#include "scenes/level5_scene_controller.h"
#include "ui/all_items_controller.h"
#include "ui/current_coins_controller.h"
#include "ui/current_emenies_controller.h"
#include "ui/current_item_controller.h"
#include "ui/current_level_controller.h"
#include "ui/current_lives_controller.h"
#include "ui/exit_screen_ui_controller.h"
#include "ui/haste_potion_ui_controller.h"
#include "ui/image_ui_animator.h"
#include "ui/level_banners_controller.h"
#include "ui/level_ui_controller.h"
#include "ui/long_shot_potion_ui_controller.h"
#include "ui/progress_warning_ui_controller.h"
#include "ui/speed_potion_ui_controller.h"

// The component classes of the level controller, controls, cameras, pop-ups, item bar and HUD.
void registerLevelComponents(eng::Registry& registry) {
  // A map's "controller" property chooses the class that runs its level by this text. The three
  // numbered controllers below take the place of ILevelSceneController on "SceneControl" and
  // derive from it, so a further scripted level needs both that base class and its own line here.
  registry.add<ILevelSceneController>("ILevelSceneController");
  registry.add<Level5SceneController>("Level5SceneController");
  registry.add<Level33SceneController>("Level33SceneController");
  registry.add<Level40SceneController>("Level40SceneController");
  registry.add<LevelUIController>("LevelUIController");
  registry.add<LevelBannersController>("LevelBannersController");
  registry.add<ExitScreenUIController>("ExitScreenUIController");
  registry.add<ProgressWarningUIController>("ProgressWarningUIController");
  registry.add<CameraLevelController>("CameraLevelController");
  registry.add<CameraController>("CameraController");
  registry.add<BestiaryController>("BestiaryController");
  registry.add<CoinWonController>("CoinWonController");
  registry.add<CoinNumWonController>("CoinNumWonController");
  registry.add<MessageController>("MessageController");
  registry.add<AllItemsController>("AllItemsController");
  registry.add<HastePotionUIController>("HastePotionUIController");
  registry.add<SpeedPotionUIController>("SpeedPotionUIController");
  registry.add<LongShotPotionUIController>("LongShotPotionUIController");
  registry.add<CurrentLevelController>("CurrentLevelController");
  // The spelling "Emenies" is the class's own; correcting the text alone would part it from the
  // class name and from data that uses it.
  registry.add<CurrentEmeniesController>("CurrentEmeniesController");
  registry.add<CurrentCoinsController>("CurrentCoinsController");
  registry.add<CurrentItemController>("CurrentItemController");
  registry.add<CurrentLivesController>("CurrentLivesController");
  registry.add<ImageUIAnimator>("ImageUIAnimator");
}
