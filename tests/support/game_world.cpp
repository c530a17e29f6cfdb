/*
 * Gives each GameWorld the same starting point. The shared variables are copied once, at program
 * start, and every reset writes that copy back. GameWorld resets when it installs the game and
 * again when it is destroyed, so a value one test changes does not reach the next.
 */
#include "support/game_world.h"

#include "game_setup.h"
#include "shared/game_data.h"
#include "shared/variables.h"

namespace testing_support {

namespace {
// The shared variables as they stood when the test program started: their initial
// values, taken once, so a reset never restates them.
struct VariablesSnapshot {
  float lastPressed = Variables::Player::LastPressedButton, moveSpeed = Variables::Player::MoveSpeed;
  bool grounded = Variables::Player::IsGrounded, moveRight = Variables::Player::MovePlayerRight;
  bool controls = Variables::Player::ControlsEnabled, actions = Variables::Player::ActionsEnabled;
  int lives = Variables::Player::Lives;
  bool levelComplete = Variables::Levels::IsLevelComplete;
  int currentLevel = Variables::Levels::CurrentLevel;
  // A copy of the whole map, so entries a test adds or changes never reach the snapshot.
  std::map<int, int> levelEnemies = Variables::Levels::LevelEnemies;
  eng::Decimal coinWon = Variables::Coins::CoinWon, totalCoins = Variables::Coins::TotalCoins;
  bool exitOpen = Variables::UI::IsExitScreenOpen, paused = Variables::UI::IsGamePaused;
  bool marketOpen = Variables::UI::IsMarketOpen, cameraOnPlayer = Variables::Camera::IsCameraOnPlayer;

  // A shared variable added to the game needs a field above and a line here, or its value carries
  // over from test to test.
  void restore() const {
    Variables::Player::LastPressedButton = lastPressed;
    Variables::Player::MoveSpeed = moveSpeed;
    Variables::Player::IsGrounded = grounded;
    Variables::Player::MovePlayerRight = moveRight;
    Variables::Player::ControlsEnabled = controls;
    Variables::Player::ActionsEnabled = actions;
    Variables::Player::Lives = lives;
    Variables::Levels::IsLevelComplete = levelComplete;
    Variables::Levels::CurrentLevel = currentLevel;
    Variables::Levels::LevelEnemies = levelEnemies;
    Variables::Coins::CoinWon = coinWon;
    Variables::Coins::TotalCoins = totalCoins;
    Variables::UI::IsExitScreenOpen = exitOpen;
    Variables::UI::IsGamePaused = paused;
    Variables::UI::IsMarketOpen = marketOpen;
    Variables::Camera::IsCameraOnPlayer = cameraOnPlayer;
  }
};

const VariablesSnapshot& initialVariables() {
  // Filled on the first call and never again, so a reset that ran before kTakenAtStart was set
  // would still find a full snapshot.
  static const VariablesSnapshot snapshot;
  return snapshot;
}
// Taken before main, while every variable still holds its initial value.
const VariablesSnapshot& kTakenAtStart = initialVariables();
}  // namespace

void resetSharedState() { initialVariables().restore(); }

void GameWorld::waitForSaves() { GameData::WaitForWriter(); }

void GameWorld::installGame(eng::World& w) {
  // Comes first, since a reset after prepareGameWorld would undo whatever that sets in these
  // variables.
  resetSharedState();
  prepareGameWorld(w);
}

}  // namespace testing_support
