// The player bot proves the levels: from a fresh save with no potions it plays each level
// by the player's keys alone until the next scene loads (the next level, or the end story
// after the last one), for three seeds, within ten game minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "bot/player_bot.h"
#include "shared/variables.h"
#include "support/game_world.h"
#include "support/temp_assets.h"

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
  } else if (level == Variables::Levels::InitLevelEnemies.rbegin()->first) {
    EXPECT_EQ(g.world.sceneName(), "End") << "the last level ends the game";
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

// The trial rooms: one fighting kind (or a few) on a flat floor each, played as Level1 by
// the bot until it walks out, for three seeds.
namespace fs = std::filesystem;

struct Trial {
  std::string room;  // the fixture's name after "trial_"
  uint64_t seed;
};

std::vector<Trial> trials() {
  std::vector<std::string> rooms;
  for (const auto& entry : fs::directory_iterator(fs::path(SUD_TEST_FIXTURES) / "levels")) {
    std::string name = entry.path().stem().string();
    if (name.starts_with("trial_")) rooms.push_back(name.substr(6));
  }
  std::sort(rooms.begin(), rooms.end());
  std::vector<Trial> out;
  for (const std::string& room : rooms)
    for (uint64_t seed : kSeeds) out.push_back({room, seed});
  return out;
}

void PrintTo(const Trial& t, std::ostream* os) { *os << t.room << " seed " << t.seed; }

// "rock_zombie" -> "RockZombie"
std::string camelCase(const std::string& room) {
  std::string out;
  bool up = true;
  for (char c : room) {
    if (c == '_') {
      up = true;
      continue;
    }
    out += up ? char(std::toupper(static_cast<unsigned char>(c))) : c;
    up = false;
  }
  return out;
}

// The build's assets with the trial room as Level1, whose enemy count becomes the room's.
class TrialRoom {
 public:
  explicit TrialRoom(const std::string& room) : count_(Variables::Levels::InitLevelEnemies) {
    for (const auto& entry : fs::directory_iterator(SUD_TEST_ASSETS))
      if (entry.path().filename() != "levels") testing_support::linkTree(entry.path(), assets_.dir / entry.path().filename());
    fs::path map = fs::path(SUD_TEST_FIXTURES) / "levels" / ("trial_" + room + ".tmj");
    assets_.write("levels/Level1.tmj", readAll(map));
    Variables::Levels::InitLevelEnemies[1] = enemiesIn(nlohmann::json::parse(readAll(map)));
  }
  ~TrialRoom() { Variables::Levels::InitLevelEnemies = count_; }
  std::string root() const { return assets_.root(); }

 private:
  static std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static int enemiesIn(const nlohmann::json& map) {
    for (const auto& layer : map.at("layers"))
      if (layer.value("name", "") == "Enemies") return int(layer.at("objects").size());
    return 0;
  }
  testing_support::TempAssets assets_;
  std::map<int, int> count_;
};

class BotTrial : public testing::TestWithParam<Trial> {};

TEST_P(BotTrial, TheBotClearsTheRoomAndWalksOut) {
  auto [room, seed] = GetParam();
  TrialRoom assets(room);
  testing_support::GameWorld g(assets.root(), seed);
  bot::PlayerBot& player = bot::installPlayerBot(g.world);
  g.load("Level1");
  bool left = g.driver.runUntil([&] { return g.world.sceneName() != "Level1"; }, kMaxSeconds);
  ASSERT_TRUE(left) << room << " not cleared in " << kMaxSeconds << " s; the Hero died " << player.report()["deaths"]
                    << " times, " << Variables::Levels::LevelEnemies[1] << " enemies left";
  g.driver.step();
  ASSERT_FALSE(player.played().empty());
  const auto& played = player.played().back();
  std::printf("trial %s seed %llu: %.1f game seconds, %d deaths\n", room.c_str(), static_cast<unsigned long long>(seed),
              played.seconds, played.deaths);
}

INSTANTIATE_TEST_SUITE_P(Rooms, BotTrial, testing::ValuesIn(trials()), [](const testing::TestParamInfo<Trial>& room) {
  return camelCase(room.param.room) + "_Seed" + std::to_string(room.param.seed);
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

// A Hero who drops beside Level 7's first block, between it and the pool under the low
// ledge, climbs back by the step at its foot and still finishes the level (there was a
// pit there he could only leave by starting the level again).
TEST(AutoplayDrop, TheHeroDroppedBesideLevel7sFirstBlockClimbsBackAndFinishes) {
  testing_support::GameWorld g(SUD_TEST_ASSETS, 1);
  bot::PlayerBot& player = bot::installPlayerBot(g.world);
  g.load("Level7");
  ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 20));
  eng::Object* hero = g.world.find("Player");
  ASSERT_NE(hero, nullptr);
  hero->setPosition(eng::Vec2{7.5f, -1.284854f});  // the drop between the block and the pool
  bool left = g.driver.runUntil([&] { return g.world.sceneName() != "Level7"; }, kMaxSeconds);
  EXPECT_TRUE(left) << "stuck in Level7; the Hero died " << player.report()["deaths"] << " times";
}
