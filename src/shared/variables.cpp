/*
 * Holds the fixed table of enemies per level and turns the whole blackboard into JSON. The result
 * is a snapshot of the static members at the moment of the call. Members are listed by hand, so a
 * new one appears in the output only once it is added here.
 */
#include "shared/variables.h"

#include <string>

#include "shared/utils.h"

namespace {

// JSON keys are text, so level 12 with 4 enemies becomes "12": 4. nlohmann::json sorts keys as
// strings, which puts "10" before "2".
nlohmann::json levelTable(const std::map<int, int>& table) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [level, enemies] : table) {
    j[std::to_string(level)] = enemies;
  }
  return j;
}

nlohmann::json playerJson() {
  using P = Variables::Player;
  // Going through floatToJson gives 0.2 for 0.2F, where a plain widening to double would print
  // 0.20000000298023224.
  return {{"InitialMoveSpeed", floatToJson(P::InitialMoveSpeed)},
          {"MoveSpeedWithPotion", floatToJson(P::MoveSpeedWithPotion)},
          {"InitialFireSpeed", floatToJson(P::InitialFireSpeed)},
          {"FireSpeedWithPotion", floatToJson(P::FireSpeedWithPotion)},
          {"InitialBubbleDistance", floatToJson(P::InitialBubbleDistance)},
          {"BubbleDistanceWithPotion", floatToJson(P::BubbleDistanceWithPotion)},
          {"LastPressedButton", floatToJson(P::LastPressedButton)},
          {"MoveSpeed", floatToJson(P::MoveSpeed)},
          {"IsGrounded", P::IsGrounded},
          {"MovePlayerRight", P::MovePlayerRight},
          {"ControlsEnabled", P::ControlsEnabled},
          {"ActionsEnabled", P::ActionsEnabled},
          {"Lives", P::Lives}};
}

}  // namespace

const std::map<int, int>& Variables::Levels::EnemyTable() {
  // A function-local static is built on the first call, so the inline maps that copy it can be
  // initialised before anything else in this file has run.
  static const std::map<int, int> table{
      {1, 1},   {2, 2},   {3, 1},   {4, 4},   {5, 6},   {6, 7},   {7, 7},   {8, 5},
      {9, 15},  {10, 1},  {11, 4},  {12, 4},  {13, 3},  {14, 9},  {15, 9},  {16, 5},
      {17, 13}, {18, 16}, {19, 9},  {20, 13}, {21, 3},  {22, 7},  {23, 6},  {24, 5},
      {25, 5},  {26, 8},  {27, 9},  {28, 13}, {29, 9},  {30, 1},  {31, 5},  {32, 13},
      {33, 18}, {34, 9},  {35, 6},  {36, 13}, {37, 3},  {38, 4},  {39, 4},  {40, 1}};
  return table;
}

nlohmann::json Variables::toJson() {
  // The doubled braces around a single member are needed: nlohmann reads a list of string-first
  // pairs as an object, but one bare pair as a two-element array.
  return {{"Player", playerJson()},
          {"Levels",
           {{"IsLevelComplete", Levels::IsLevelComplete},
            {"CurrentLevel", Levels::CurrentLevel},
            {"LevelEnemies", levelTable(Levels::LevelEnemies)},
            {"InitLevelEnemies", levelTable(Levels::InitLevelEnemies)}}},
          {"Coins",
           {{"CoinWon", Coins::CoinWon.toString()}, {"TotalCoins", Coins::TotalCoins.toString()}}},
          {"UI",
           {{"IsExitScreenOpen", UI::IsExitScreenOpen},
            {"IsGamePaused", UI::IsGamePaused},
            {"IsMarketOpen", UI::IsMarketOpen}}},
          {"Camera", {{"IsCameraOnPlayer", Camera::IsCameraOnPlayer}}}};
}
