// The Hero's death on the real Player, Fader and SoundControl templates: the dying figure,
// the losing sound, one analytics event, the values taken back, and the same level loaded
// again through the fader three seconds later.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "objects/player_controller.h"
#include "platform/audio/sound_source.h"
#include "platform/object.h"
#include "platform/render/animator.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/world.h"
#include "shared/background_music_controller.h"
#include "shared/game_data.h"
#include "shared/variables.h"
#include "support/game_world.h"
#include "support/temp_assets.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kGroundTop = -2.034854f;
// This is 0.75 above the ground's top, so he begins the level already standing instead of falling
// onto it.
constexpr float kStandingY = -1.284854f;
constexpr int kLevel = 7;
constexpr float kRestartSeconds = 3;
constexpr float kFadeSeconds = 0.5f;

struct Setting {
  bool fader = true;
  bool music = true;
};

class PlayerDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scenes folder is left out so that the test's own Level7.json can be written there
    // without touching the source assets.
    for (const auto& e : fs::directory_iterator(SUD_TEST_ASSETS))
      if (e.path().filename() != "scenes") testing_support::linkTree(e.path(), assets.dir / e.path().filename());
  }
  // "Level7" with the Hero walking into two enemies standing together.
  void start(Setting setting = {}) {
    // The lines below reach these objects by index, so their order matters; the fader and the
    // music are appended last and shift nothing.
    json objects = json::parse(R"([
      {"name": "GameData", "components": [{"type": "GameData"}]},
      {"name": "Ground", "layer": "Platform", "components": [{"type": "BoxCollider", "size": [80, 1]}]},
      {"name": "Enemy1", "layer": "Enemy", "components": [{"type": "BoxCollider", "size": [0.4, 0.8]}]},
      {"name": "Enemy2", "layer": "Enemy", "components": [{"type": "BoxCollider", "size": [0.4, 0.8]}]},
      {"template": "Prefabs/Characters/Player", "set": {"Player": {"position": [-5, 0]}}}])");
    // A position is the box's centre: with a height of 1 it goes half a unit below the top, at
    // -2.534854.
    objects[1]["position"] = {0, kGroundTop - 0.5f};
    // Both enemies get the same place, so the Hero meets them at the same moment. Half of their
    // 0.8 height puts their feet at -1.984854, just above the ground.
    objects[2]["position"] = {-4, kStandingY - 0.3f};
    objects[3]["position"] = {-4, kStandingY - 0.3f};
    objects[4]["set"]["Player"]["position"] = {-5, kStandingY};
    if (setting.fader) objects.push_back({{"template", "Prefabs/UI/Fader"}});
    if (setting.music) objects.push_back({{"template", "Prefabs/Objects/SoundControl"}});
    assets.write("scenes/Level7.json", json{{"objects", objects}}.dump());

    // On a second call the new world is built before the old one is destroyed; player and dying
    // point into the old one until they are looked up again below.
    game = std::make_unique<testing_support::GameWorld>(assets.root());
    // Each improved number differs from the one expected after the death, so a value that is not
    // taken back shows up.
    PersistentData improved;
    improved.ShootInterval = 0.2f;
    improved.MoveSpeed = 4;
    improved.BubbleDistance = 0.65f;
    improved.Items.set("HastePotion", 0.5f);
    improved.LevelsCompletedWithCoins.set(6, 12);
    // The save has to be on disk before the scene loads, or GameData would start from a new one.
    savePersistentData(game->dataFile(GameData::kFileName), improved);
    Variables::Levels::CurrentLevel = kLevel;
    game->load("Level7");
    player = game->world.find("Player");
    // The dying figure is a sibling of Player, not its child, so switching Player off does not
    // hide it.
    dying = player->parent()->find("PlayerDying");
    Variables::Player::ControlsEnabled = true;
    Variables::Player::ActionsEnabled = true;
  }
  // Walks him into the enemies; the seconds it took.
  double die() {
    double from = game->driver.seconds();
    auto* hero = player->get<PlayerController>();
    EXPECT_TRUE(game->driver.runUntil(
        [&] {
          // Player being switched off is the sign of death; it is tested first so that he is not
          // told to walk after it.
          if (!player->activeSelf()) return true;
          hero->MoveRight();
          return false;
        },
        2));
    return game->driver.seconds() - from;
  }
  std::vector<json> analytics() {
    std::vector<json> lines;
    std::ifstream f(game->dataFile("analytics.jsonl"));
    for (std::string line; std::getline(f, line);) lines.push_back(json::parse(line));
    return lines;
  }
  eng::SoundSource* lost() { return dying->find("AuLost")->get<eng::SoundSource>(); }

  // Declared before game and so destroyed after it: the world is gone before its asset folder is.
  testing_support::TempAssets assets;
  std::unique_ptr<testing_support::GameWorld> game;
  eng::Object* player = nullptr;
  eng::Object* dying = nullptr;
};

TEST_F(PlayerDeathTest, TheDyingFigurePlaysTheDeathOnceAndTakesBackPotionsAndValues) {
  start();
  auto* music = game->world.find("SoundControl")->get<BackgroundMusicController>();
  // Proves there is music to stop; without this, the silence checked below would mean nothing.
  ASSERT_TRUE(music->TrackSource(BackgroundMusicController::Levels01)->isPlaying());
  die();
  game->driver.step();
  EXPECT_TRUE(dying->activeSelf());
  EXPECT_TRUE(dying->get<eng::Sprite>()->shown());
  EXPECT_EQ(dying->get<eng::Animator>()->currentClipName(), "Dying");
  EXPECT_TRUE(lost()->isPlaying());
  for (size_t t = 0; t < BackgroundMusicController::TrackCount; ++t)
    EXPECT_FALSE(music->TrackSource(BackgroundMusicController::Track(t))->isPlaying());

  std::vector<json> events = analytics();
  ASSERT_EQ(events.size(), 1u) << "two enemies touched at once kill him once";
  EXPECT_EQ(events[0]["event"], "lost_at_level");
  EXPECT_EQ(events[0]["data"], (json{{"level_index", kLevel}}));

  // Read from the file rather than from GameData::Data, so the values taken back must have reached
  // the disk as well.
  PersistentData saved = loadPersistentData(game->dataFile(GameData::kFileName)).data;
  EXPECT_EQ(saved.ShootInterval, 0.5f);
  EXPECT_EQ(saved.MoveSpeed, 3.0f);
  EXPECT_EQ(saved.BubbleDistance, 0.4f);
  EXPECT_TRUE(saved.Items.empty());
  EXPECT_TRUE(saved.LevelsCompletedWithCoins.contains(6)) << "completed levels stay";
}

TEST_F(PlayerDeathTest, TheLostSoundPlaysWithoutAMusicObject) {
  start({.music = false});
  die();
  EXPECT_TRUE(lost()->isPlaying());
}

TEST_F(PlayerDeathTest, TheLevelLoadsAgainThreeSecondsLaterOnceTheFaderIsBlack) {
  struct Case {
    Setting setting;
    double pausedSeconds;
    double after;
  };
  // The times are in driver seconds, which run on through a pause: 3 + 0.5 = 3.5 with the fader,
  // 4.5 with a one-second pause, 3 without a fader.
  const Case cases[] = {{{}, 0, kRestartSeconds + kFadeSeconds},
                        {{}, 1, kRestartSeconds + kFadeSeconds + 1},
                        {{.fader = false}, 0, kRestartSeconds}};
  for (const Case& c : cases) {
    start(c.setting);
    die();
    // A Ref turns empty when its object is destroyed, which is how the reload is noticed; the
    // plain player pointer would not show it.
    eng::Ref<eng::Object> oldHero = player;
    eng::Object* fader = game->world.find("Fader");
    eng::Ref<eng::Image> faderImage = fader ? fader->get<eng::Image>() : nullptr;
    double diedAt = game->driver.seconds();
    float lastAlpha = -1;
    if (c.pausedSeconds > 0) {
      game->world.time.timeScale = 0;
      game->driver.stepSeconds(float(c.pausedSeconds));
      game->world.time.timeScale = 1;
    }
    ASSERT_TRUE(game->driver.runUntil(
        [&] {
          // Read before the reload check and skipped once the image is gone, so lastAlpha keeps
          // the last value seen before the new level.
          if (faderImage) lastAlpha = faderImage->alpha();
          return !oldHero;
        },
        6));
    EXPECT_NEAR(game->driver.seconds() - diedAt, c.after, 0.05) << "fader " << c.setting.fader;
    if (c.setting.fader) {
      EXPECT_EQ(lastAlpha, 1.0f) << "loaded once the screen was black";
    }
    EXPECT_EQ(game->world.sceneName(), "Level7");
    eng::Object* again = game->world.find("Player");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->parent()->find("PlayerDying")->activeSelf());
  }
}

}  // namespace
