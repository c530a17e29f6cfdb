// The one place that knows the scenes' names and how to go from one to the next. A
// plain object: each user makes its own, bound to the world it runs in.
#pragma once

#include <string>

namespace eng {
class World;
}

class SceneSwitcher {
 public:
  explicit SceneSwitcher(eng::World& world) : world_(&world) {}

  const std::string SCENE_CREDITS = "Credits";
  const std::string SCENE_MENU = "Menu";
  const std::string SCENE_INTRO = "Intro";
  const std::string SCENE_END = "End";
  const std::string SCENE_LEVELS = "Levels";
  const std::string SCENE_LEVEL_PREFIX = "Level";

  // The intro while it has never been seen; then the level selection once a level is
  // done; else the first level.
  void GoToIntroFromMenu();
  void GoToLevel1();
  void GoToLevels();
  void GoToCredits();
  void GoToCurrentLevel();
  void GoToLevel(int level);
  void GoToMenu();
  void GoToNextLevel();
  void GoToEnd();

  // "Level" followed by the number without leading zeros.
  std::string LevelSceneName(int level) const { return SCENE_LEVEL_PREFIX + std::to_string(level); }

 private:
  void load(const std::string& scene);
  void start(const std::string& scene);
  eng::World* world_;
};
