// Level1 played from its first frame to the load of Level2 by keys alone, as a player
// would: a small bot looks at the screen (where the Hero, the enemy, the bubbles and the
// coins are) and presses A, D, E and Space. Afterwards the save file is read back with
// the save inspector, as a bug report would.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "e2e/key_bot.h"
#include "platform/object.h"
#include "support/game_world.h"

namespace {

using testing_support::KeyBot;

constexpr float kMaxSeconds = 120;

nlohmann::json inspectSave(const std::filesystem::path& file) {
  std::string cmd = std::string(SUD_BINARY) + " save dump " + file.string() + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  EXPECT_EQ(pclose(p), 0);
  return nlohmann::json::parse(out);
}

TEST(Level1Playthrough, KeysAloneFinishTheLevelAndTheSaveRecordsIt) {
  testing_support::GameWorld g;
  g.load("Level1");
  KeyBot bot(g);
  bool reached = g.driver.runUntil(
      [&] {
        bot.act();
        return g.world.sceneName() == "Level2";
      },
      kMaxSeconds);
  ASSERT_TRUE(reached) << "still in " << g.world.sceneName() << " after " << g.driver.seconds() << " s";

  RecordProperty("seconds", std::to_string(g.driver.seconds()));
  if (const char* file = std::getenv("SUD_PLAYTHROUGH_SCRIPT")) std::ofstream(file) << bot.recording.text(g.driver.frame());
  nlohmann::json save = inspectSave(g.dataFile("data.dat"));
  RecordProperty("save", save.dump());
  EXPECT_EQ(save["IsIntroDisplayed"], true) << "entering level 1 counts as having seen the intro";
  ASSERT_TRUE(save["LevelsCompletedWithCoins"].contains("1")) << save.dump();
  // The purse recorded is what the Hero held at the wall: the zombie's drops.
  EXPECT_NE(save["LevelsCompletedWithCoins"]["1"], "0") << save.dump();
  EXPECT_EQ(save["ShootInterval"], 0.5);
  EXPECT_EQ(save["MoveSpeed"], 3);
  EXPECT_FLOAT_EQ(save["BubbleDistance"].get<float>(), 0.4f);
}

}  // namespace
