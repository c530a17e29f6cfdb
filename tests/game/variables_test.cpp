/*
 * Checks the game's global state and the helpers that turn numbers into text. The state is static
 * and shared by all tests in the process, so a test that changes a value puts it back, and the
 * checks of starting values hold only while nothing has altered them before. The float tests send
 * a value through floatToJson, its dumped text, a parse and floatFromJson, and expect the same
 * float at the end.
 */
#include "shared/variables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <numeric>

#include "shared/utils.h"

namespace {

// Both tables are compared, so this also fails if an earlier test left the working copy changed.
TEST(Variables, EnemyTableHasTheFortyRows) {
  const std::map<int, int> expected{
      {1, 1},   {2, 2},   {3, 1},   {4, 4},   {5, 6},   {6, 7},   {7, 7},   {8, 5},
      {9, 15},  {10, 1},  {11, 4},  {12, 4},  {13, 3},  {14, 9},  {15, 9},  {16, 5},
      {17, 13}, {18, 16}, {19, 9},  {20, 13}, {21, 3},  {22, 7},  {23, 6},  {24, 5},
      {25, 5},  {26, 8},  {27, 9},  {28, 13}, {29, 9},  {30, 1},  {31, 5},  {32, 13},
      {33, 18}, {34, 9},  {35, 6},  {36, 13}, {37, 3},  {38, 4},  {39, 4},  {40, 1}};
  EXPECT_EQ(Variables::Levels::InitLevelEnemies, expected);
  EXPECT_EQ(Variables::Levels::LevelEnemies, expected);
}

// Changes the working copy twice, before and after it is assigned from the pristine table, to show
// that the assignment copies the rows and does not tie the two together. Level 9 drops from 15 to
// 12 in the copy only.
TEST(Variables, LevelStartCopyIsIndependentOfThePristineTable) {
  const auto pristine = Variables::Levels::InitLevelEnemies;
  Variables::Levels::LevelEnemies[9] -= 3;  // some enemies of level 9 defeated
  EXPECT_EQ(Variables::Levels::InitLevelEnemies.at(9), 15);

  Variables::Levels::LevelEnemies = Variables::Levels::InitLevelEnemies;  // level start
  EXPECT_EQ(Variables::Levels::LevelEnemies.at(9), 15);
  Variables::Levels::LevelEnemies[33] = 0;
  EXPECT_EQ(Variables::Levels::InitLevelEnemies, pristine);
  // Leaves the working copy as the other tests expect to find it.
  Variables::Levels::LevelEnemies = Variables::Levels::InitLevelEnemies;
}

TEST(Variables, InitialValues) {
  using P = Variables::Player;
  EXPECT_EQ(P::InitialMoveSpeed, 3.0F);
  EXPECT_EQ(P::MoveSpeedWithPotion, 4.0F);
  EXPECT_EQ(P::InitialFireSpeed, 0.5F);
  EXPECT_EQ(P::FireSpeedWithPotion, 0.2F);
  EXPECT_EQ(P::InitialBubbleDistance, 0.4F);
  EXPECT_EQ(P::BubbleDistanceWithPotion, 0.65F);
  EXPECT_EQ(P::LastPressedButton, -9999.0F);
  EXPECT_EQ(P::MoveSpeed, 3.0F);
  EXPECT_TRUE(P::IsGrounded);
  EXPECT_FALSE(P::MovePlayerRight || P::ControlsEnabled || P::ActionsEnabled);
  EXPECT_EQ(P::Lives, 0);
  EXPECT_FALSE(Variables::Levels::IsLevelComplete);
  EXPECT_EQ(Variables::Levels::CurrentLevel, 1);
  EXPECT_TRUE(Variables::Coins::TotalCoins.isZero() && Variables::Coins::CoinWon.isZero());
  EXPECT_FALSE(Variables::UI::IsExitScreenOpen || Variables::UI::IsGamePaused ||
               Variables::UI::IsMarketOpen || Variables::Camera::IsCameraOnPlayer);
}

// The coins are set just long enough to take the snapshot. "2.60" keeps its last zero because the
// amount is written as a decimal text; as a JSON number it would read 2.6.
TEST(Variables, JsonShowsEveryGroupByMemberName) {
  const auto old = Variables::Coins::TotalCoins;
  Variables::Coins::TotalCoins = *eng::Decimal::parse("2.60");
  const nlohmann::json j = Variables::toJson();
  Variables::Coins::TotalCoins = old;

  EXPECT_EQ(j["Coins"]["TotalCoins"], "2.60");
  // The float is written with its shortest digits; simply widened to a double it would read
  // 0.4000000059604645.
  EXPECT_EQ(j["Player"]["InitialBubbleDistance"].dump(), "0.4");
  EXPECT_EQ(j["Player"]["LastPressedButton"], -9999);
  // JSON object keys are texts, so the level number 33 becomes "33".
  EXPECT_EQ(j["Levels"]["InitLevelEnemies"]["33"], 18);
  EXPECT_EQ(j["Levels"]["LevelEnemies"].size(), 40U);
  EXPECT_EQ(j["UI"]["IsMarketOpen"], false);
  EXPECT_EQ(j["Camera"]["IsCameraOnPlayer"], false);
  for (const char* group : {"Player", "Levels", "Coins", "UI", "Camera"}) {
    EXPECT_TRUE(j.contains(group)) << group;
  }
  // Has to be raised with each member added to the Player group's JSON.
  EXPECT_EQ(j["Player"].size(), 13U);
}

// JSON has no number for infinity or NaN, so these travel as texts. A NaN whose bits differ from
// the two plain ones carries them in hex, and the largest finite floats remain numbers.
TEST(Utils, FloatsBeyondJsonNumbersBecomeTextsThatReadBackBitForBit) {
  const std::vector<std::pair<float, const char*>> cases{
      {std::numeric_limits<float>::infinity(), "\"Infinity\""},
      {-std::numeric_limits<float>::infinity(), "\"-Infinity\""},
      {std::bit_cast<float>(0x7fc00000U), "\"NaN\""},
      {std::bit_cast<float>(0xffc00000U), "\"-NaN\""},
      {std::bit_cast<float>(0x7f800001U), "\"NaN(0x7f800001)\""},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {-std::numeric_limits<float>::max(), "-3.4028235e+38"}};
  for (const auto& [value, text] : cases) {
    const auto json = floatToJson(value);
    EXPECT_EQ(json.dump(), text);
    const auto back = floatFromJson(nlohmann::ordered_json::parse(json.dump()));
    ASSERT_TRUE(back) << text;
    // Compared as bits because a NaN never equals itself.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(value)) << text;
  }
  // Wrong case, the bit pattern of infinity, the pattern of a tiny ordinary number, a missing
  // bracket and a shortened name: only the exact spellings are read back.
  for (const char* refused : {"nan", "NaN(0x7f800000)", "NaN(0x1)", "NaN(0x7fc00000", "Inf"}) {
    EXPECT_FALSE(floatFromJson(nlohmann::ordered_json(refused))) << refused;
  }
  // The largest float is about 3.40282347e38, and this lies past the midpoint to the next step, so
  // it is refused although it is a valid double.
  EXPECT_FALSE(floatFromJson(nlohmann::ordered_json(3.4028236e38))) << "rounds to infinity";
}

// Pads to at least two characters and never cuts: 100 stays whole, and the minus sign counts, so
// -5 gets no zero.
TEST(Utils, Get2DigitNumber) {
  const std::vector<std::pair<int, const char*>> cases{
      {0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {12, "12"}, {100, "100"}, {-5, "-5"}, {-12, "-12"}};
  for (const auto& [number, text] : cases) {
    EXPECT_EQ(Utils::Get2DigitNumber(number), text) << number;
  }
}

TEST(Utils, FloatsBecomeJsonThatReadsBackAsTheSameFloat) {
  const std::vector<std::pair<float, const char*>> cases{
      {0.4F, "0.4"}, {0.65F, "0.65"}, {3.0F, "3"},  {0.016666668F, "0.016666668"},
      {-0.0F, "-0.0"}, {1e-10F, "1e-10"}, {16777216.0F, "16777216"}, {0.2F, "0.2"}};
  for (const auto& [value, text] : cases) {
    const auto json = floatToJson(value);
    EXPECT_EQ(json.dump(), text) << value;
    // Zero and minus zero compare equal, so for -0.0F it is the text check above that guards the
    // sign.
    EXPECT_EQ(floatFromJson(nlohmann::ordered_json::parse(json.dump())), value) << text;
  }
  // Refused in turn: a number beyond the float range, a number written as text, and a boolean,
  // which is not taken for 1.
  EXPECT_FALSE(floatFromJson(nlohmann::ordered_json(1e39)));
  EXPECT_FALSE(floatFromJson(nlohmann::ordered_json("0.5")));
  EXPECT_FALSE(floatFromJson(nlohmann::ordered_json(true)));
}

}  // namespace
