#include "shared/scene_switcher.h"

#include "platform/log.h"
#include "platform/world.h"
#include "shared/game_data.h"
#include "shared/variables.h"

void SceneSwitcher::load(const std::string& scene) {
  // A scene the build does not have (a level past the last one made) is said plainly
  // and leads back to the menu rather than ending the game.
  if (!world_->sceneExists(scene)) {
    eng::logError("The scene \"" + scene + "\" does not exist in this build; going back to the menu.");
    if (scene != SCENE_MENU && world_->sceneExists(SCENE_MENU)) start(SCENE_MENU);
    return;
  }
  start(scene);
}

void SceneSwitcher::start(const std::string& scene) {
  // The next scene runs with none of the screens open, whatever stood open while this one
  // faded out: the fade runs on real time, so a pause or the exit screen tapped during the
  // death fade would otherwise start the level again frozen.
  world_->time.timeScale = 1;
  // What this scene saved is on the disk before the next one starts.
  GameData::WaitForWriter();
  Variables::UI::IsGamePaused = false;
  Variables::UI::IsExitScreenOpen = false;
  Variables::UI::IsMarketOpen = false;
  world_->loadScene(scene);
}

void SceneSwitcher::GoToIntroFromMenu() {
  GameData* data = GameData::Data;
  if (!data || !data->IsIntroDisplayed) {
    load(SCENE_INTRO);
  } else if (!data->LevelsCompletedWithCoins.empty()) {
    GoToLevels();
  } else {
    GoToLevel1();
  }
}

void SceneSwitcher::GoToLevel1() {
  if (GameData* data = GameData::Data) {
    data->Lives = 1;
    data->Save();
  }
  Variables::Levels::CurrentLevel = 1;
  load(LevelSceneName(1));
}

void SceneSwitcher::GoToLevels() { load(SCENE_LEVELS); }
void SceneSwitcher::GoToCredits() { load(SCENE_CREDITS); }
void SceneSwitcher::GoToCurrentLevel() {
  // A room that is none of the levels (the Bestiary) keeps level number 0: dying there starts
  // that room again rather than asking for a "Level0" that no build has.
  const std::string playing = world_->sceneName();
  if (Variables::Levels::CurrentLevel < 1 && !playing.empty()) {
    load(playing);
    return;
  }
  load(LevelSceneName(Variables::Levels::CurrentLevel));
}

void SceneSwitcher::GoToLevel(int level) {
  Variables::Levels::CurrentLevel = level;
  load(LevelSceneName(level));
}

void SceneSwitcher::GoToMenu() { load(SCENE_MENU); }

void SceneSwitcher::GoToNextLevel() {
  Variables::Levels::CurrentLevel += 1;
  load(LevelSceneName(Variables::Levels::CurrentLevel));
}

void SceneSwitcher::GoToEnd() { load(SCENE_END); }
