#pragma once

#include <map>

#include <nlohmann/json.hpp>

#include "platform/decimal.h"

// The game's shared blackboard: every member is one value for the whole run,
// read and written directly by any component and polled every frame. Nothing
// here is saved; the saved game is copied in where the components say so.
struct Variables {
  // The Hero's tuning and control flags.
  struct Player {
    static inline float InitialMoveSpeed = 3;
    static inline float MoveSpeedWithPotion = 4;
    static inline float InitialFireSpeed = 0.5F;
    static inline float FireSpeedWithPotion = 0.2F;
    static inline float InitialBubbleDistance = 0.4F;
    static inline float BubbleDistanceWithPotion = 0.65F;
    // Game-clock time of the last shot; far in the past so the first shot goes at once.
    static inline float LastPressedButton = -9999;
    static inline float MoveSpeed = 3;
    static inline bool IsGrounded = true;
    static inline bool MovePlayerRight = false;
    static inline bool ControlsEnabled = false;
    static inline bool ActionsEnabled = false;
    static inline int Lives = 0;
  };

  // The level being played and its enemies still to defeat, by level number.
  struct Levels {
    static inline bool IsLevelComplete = false;
    static inline int CurrentLevel = 1;
    // A level start replaces LevelEnemies with a fresh copy of InitLevelEnemies,
    // which is never changed. Both start as copies of the 40-row table.
    static const std::map<int, int>& EnemyTable();
    static inline std::map<int, int> LevelEnemies = EnemyTable();
    static inline std::map<int, int> InitLevelEnemies = EnemyTable();
  };

  // The purse, an exact decimal so that ten bronze coins make exactly 1.
  struct Coins {
    static inline eng::Decimal CoinWon;
    static inline eng::Decimal TotalCoins;
  };

  // Screens that block the player's input while open.
  struct UI {
    static inline bool IsExitScreenOpen = false;
    static inline bool IsGamePaused = false;
    static inline bool IsMarketOpen = false;
  };

  struct Camera {
    static inline bool IsCameraOnPlayer = false;
  };

  // Every group as a JSON object of its members by name; decimals as their
  // exact text, maps with their level numbers as keys.
  static nlohmann::json toJson();
};
