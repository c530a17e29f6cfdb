// The level's own controller, on the scene object "SceneControl" of every level scene.
// It reads the level number from the scene's name ("Level7"), prepares the level's shared
// state, walks the Hero in from the left to his start position and hands him to the
// player, notices when the last enemy is defeated and opens the right wall, records the
// purse in the save once the Hero passes that wall, and loads the next level when he has
// walked 0.7 units past the screen's right edge.
//
// Scripted levels derive from it: they override onFirstFrame / onFrame and call these
// first (or, replacing the frame step, call MovePlayerToStartPosition and CompleteLevel).
//
// The scene must hold "Player", "LevelSpliterLeft", "LevelSpliterRight", "ImgBackground",
// "Fader" and "ArrowRight" (each active when the scene starts, so it can be found), and
// its enemies as parent objects tagged "EnemyParent".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/render/sprite.h"
#include "shared/scene_switcher.h"

namespace eng {
class Body;
}
class FaderController;
class PlayerController;

class ILevelSceneController : public eng::Component {
 public:
  eng::Ref<eng::Object> goPlayer;
  eng::Ref<eng::Body> rbPlayer;
  eng::Ref<PlayerController> scPlayer;
  bool isLevelComplete = false;

  // Once the Hero has walked in as far as his start position: stops him there, closes the
  // level behind him and gives him to the player. Does nothing after it has once done so.
  void MovePlayerToStartPosition();
  // Once the level's last enemy is defeated: the right wall lets the Hero through and the
  // arrow shows. Does nothing after it has once done so.
  void CompleteLevel();
  // Gives each enemy its own drawing order (20, 21, ... in the scene's search order) on all
  // its parts, so that enemies overlap cleanly. Called again whenever an enemy is added.
  void AssignOrderToEnemies();
  // Records the purse as this level's coins in the save (replacing an earlier entry) and
  // saves; a finished level does this whichever way the Hero leaves it.
  static void RecordLevelCoins();
  // What a scripted level's controller needs of its scene (its links, the objects they
  // lead to, ground where it puts things), each fault said in a sentence; the level
  // checker asks, telling it the top of the ground under a point. Nothing here.
  using GroundBelow = std::function<std::optional<float>(eng::Vec2 point)>;
  virtual void CheckScene(const GroundBelow& groundBelow, std::vector<std::string>& faults) const {
    (void)groundBelow;
    (void)faults;
  }

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.op("MovePlayerToStartPosition", &C::MovePlayerToStartPosition);
    c.op("CompleteLevel", &C::CompleteLevel);
    c.op("AssignOrderToEnemies", &C::AssignOrderToEnemies);
  }

 protected:
  // The start-up step: subclasses call it first.
  void onFirstFrame() override;
  // The frame step: walk-in, completion, passing the right wall, leaving the screen.
  void onFrame() override;
  // The current level's enemies still to defeat; -1 for a level the table does not know,
  // which has no count to reach 0.
  static int enemiesLeft();

  eng::Ref<eng::Object> goLevelSplitterLeft;
  eng::Ref<eng::Object> goLevelSplitterRight;
  eng::Ref<eng::Object> goFader;
  eng::Ref<eng::Object> goArrowRight;
  eng::Ref<eng::Object> goImgBackground;
  eng::Ref<FaderController> scFader;
  std::optional<SceneSwitcher> sceneSwitcher;

 private:
  void ReadLevelNumber();
  void FindObjects();
  void PassRightSplitter();
  void LeaveScreen();

  eng::Ref<eng::Sprite> srImgBackground;
  bool Run1 = true;
  bool Run2 = true;
  bool Run3 = true;
  bool Run4 = true;
};
