// The player bot proves the levels: from a fresh save with no potions it plays each level
// by the player's keys alone until the next scene loads (the next level, or what follows
// the last one), for three seeds, within ten game minutes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "bot/player_bot.h"
#include "shared/variables.h"
#include "support/game_world.h"

namespace {

constexpr float kMaxSeconds = 600;
constexpr uint64_t kSeeds[] = {1, 2, 3};

struct Run {
  int level;
  uint64_t seed;
};

// Every level of the level table that has a map or a scene.
std::vector<Run> builtLevels() {
  testing_support::GameWorld probe;
  std::vector<Run> runs;
  for (auto& [level, enemies] : Variables::Levels::InitLevelEnemies)
    if (probe.world.sceneExists("Level" + std::to_string(level)))
      for (uint64_t seed : kSeeds) runs.push_back({level, seed});
  return runs;
}

void PrintTo(const Run& run, std::ostream* os) { *os << "Level" << run.level << " seed " << run.seed; }

class Autoplay : public testing::TestWithParam<Run> {};

TEST_P(Autoplay, TheBotFinishesTheLevel) {
  auto [level, seed] = GetParam();
  testing_support::GameWorld g(SUD_TEST_ASSETS, seed);
  bot::PlayerBot& player = bot::installPlayerBot(g.world);
  std::string scene = "Level" + std::to_string(level);
  std::string next = "Level" + std::to_string(level + 1);
  g.load(scene);
  bool left = g.driver.runUntil([&] { return g.world.sceneName() != scene; }, kMaxSeconds);
  ASSERT_TRUE(left) << scene << " not finished in " << kMaxSeconds << " s; the Hero died " << player.report()["deaths"]
                    << " times";
  if (g.world.sceneExists(next)) {
    EXPECT_EQ(g.world.sceneName(), next);
  }
  g.driver.step();  // the bot sees the new scene and books the level it left
  ASSERT_FALSE(player.played().empty());
  const auto& played = player.played().back();
  RecordProperty("game_seconds", std::to_string(played.seconds));
  RecordProperty("deaths", played.deaths);
  std::printf("%s seed %llu: %.1f game seconds, %d deaths\n", scene.c_str(), static_cast<unsigned long long>(seed),
              played.seconds, played.deaths);
}

INSTANTIATE_TEST_SUITE_P(Levels, Autoplay, testing::ValuesIn(builtLevels()), [](const testing::TestParamInfo<Run>& run) {
  return "Level" + std::to_string(run.param.level) + "_Seed" + std::to_string(run.param.seed);
});

TEST(AutoplayCommandLine, TheGamePlaysItsFirstLevelByItselfAndListsItInTheDump) {
  testing_support::TempFolder data;
  std::filesystem::path dump = data.path / "state.json";
  std::string cmd = std::string(SUD_BINARY) + " --headless --autoplay --scene Level1 --until-scene Level2 --seconds 120 --seed 1 --data-dir " +
                    data.path.string() + " --dump-state " + dump.string() + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // The run ends on the frame Level2 loads: the level just finished is in the list all the same.
  std::ifstream in(dump);
  nlohmann::json played = nlohmann::json::parse(in).at("Autoplay").at("played");
  ASSERT_EQ(played.size(), 1u) << played.dump();
  EXPECT_EQ(played[0]["scene"], "Level1");
  EXPECT_GT(played[0]["seconds"].get<double>(), 1.0);
}

}  // namespace
