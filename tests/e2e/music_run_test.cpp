// The music along a player's road, played by the bot from the meadow's last plain level
// through its boss into the forest: each level's track as the music object reports it,
// and the win once the boss is knocked out.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bot/player_bot.h"
#include "objects/enemy_kinds.h"
#include "platform/object.h"
#include "shared/background_music_controller.h"
#include "support/game_world.h"

namespace {

using Music = BackgroundMusicController;
using Tracks = std::vector<std::string_view>;  // "AuLevels01", ...

constexpr float kMaxSecondsALevel = 600;

std::optional<Music::Track> playing(testing_support::GameWorld& g) {
  eng::Object* sound = g.world.find("SoundControl");
  Music* music = sound ? sound->get<Music>() : nullptr;
  return music ? music->PlayingTrack() : std::nullopt;
}

// A boss whose knock-out plays the win, knocked out: its knocked-out stage is shown.
bool aBossIsKnockedOut(testing_support::GameWorld& g) {
  for (const EnemyKind& kind : EnemyKinds()) {
    if (kind.music != KnockOutMusic::Win) continue;
    eng::Object* boss = g.world.find(kind.name);
    eng::Object* rotating = boss ? boss->find("Rotating") : nullptr;
    if (rotating && rotating->activeInHierarchy()) return true;
  }
  return false;
}

// What each level played on its last attempt (a death reloads the level and its music
// starts again), each track once in the order it started; silence is left out.
class MusicStory {
 public:
  void note(testing_support::GameWorld& g) {
    if (!sceneControl) {  // a new scene, or the same level loaded again
      sceneControl = g.world.find("SceneControl");
      story[g.world.sceneName()].clear();
    }
    std::optional<Music::Track> track = playing(g);
    Tracks& heard = story[g.world.sceneName()];
    if (!track || (!heard.empty() && heard.back() == Music::TrackObjectName(*track))) return;
    if (*track == Music::Win) winWithTheBossKnockedOut = aBossIsKnockedOut(g);
    heard.push_back(Music::TrackObjectName(*track));
  }

  std::map<std::string, Tracks> story;
  bool winWithTheBossKnockedOut = false;

 private:
  eng::Ref<eng::Object> sceneControl;
};

TEST(MusicAlongARun, FromLevel9ThroughTheBossOfLevel10IntoLevel11) {
  testing_support::GameWorld g;
  for (const char* level : {"Level10", "Level11"})
    if (!g.world.sceneExists(level))
      GTEST_SKIP() << level << " is not built yet: the music along the bot's run from Level9 to Level11 waits for its map";
  bot::PlayerBot& player = bot::installPlayerBot(g.world);
  MusicStory music;
  g.load("Level9");
  for (const char* level : {"Level9", "Level10"}) {
    bool left = g.driver.runUntil([&] {
      music.note(g);
      return g.world.sceneName() != level;
    }, kMaxSecondsALevel);
    ASSERT_TRUE(left) << level << " not finished in " << kMaxSecondsALevel << " s; the Hero died "
                      << player.report()["deaths"] << " times";
    std::printf("%s finished after %.1f game seconds of the run\n", level, g.driver.seconds());
  }
  ASSERT_EQ(g.world.sceneName(), "Level11");
  g.driver.step();
  music.note(g);

  auto name = [](Music::Track t) { return Music::TrackObjectName(t); };
  EXPECT_EQ(music.story["Level9"], Tracks{name(Music::Levels01)});
  EXPECT_EQ(music.story["Level10"], (Tracks{name(Music::Levels01Boss), name(Music::Win)}));
  EXPECT_TRUE(music.winWithTheBossKnockedOut) << "the win plays from the boss's knock-out on";
  EXPECT_EQ(music.story["Level11"], Tracks{name(Music::Levels02)});
}

}  // namespace
