// The music that follows the scenes and the sound fades, on the real SoundControl
// template in scenes of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json.hpp>

#include "platform/audio/audio.h"
#include "platform/audio/sound_source.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "shared/background_music_controller.h"
#include "shared/sound_utils.h"
#include "shared/variables.h"
#include "support/game_world.h"
#include "support/temp_assets.h"

namespace {

namespace fs = std::filesystem;
using Music = BackgroundMusicController;
using nlohmann::json;

// One frame at 60 a second: the tolerance for a track that has just started, and the slack for
// fade steps that fall on whole frames.
constexpr float kFrame = 1.0f / 60;

// The build's assets with scenes of this test's own.
class MusicTest : public ::testing::Test {
 protected:
  // Everything in the build's assets but its scenes is linked into a temporary folder, and the
  // test's scenes are written beside it. The world is made last, when its asset root is complete.
  void SetUp() override {
    for (const auto& e : fs::directory_iterator(SUD_TEST_ASSETS))
      if (e.path().filename() != "scenes") testing_support::linkTree(e.path(), assets.dir / e.path().filename());
    // These seven scenes have the same content, one SoundControl, so a difference in what plays
    // between them comes from the scene's name or from what played before.
    json withMusic = {{"objects", {{{"template", "Prefabs/Objects/SoundControl"}}}}};
    for (const char* scene : {"Menu", "Levels", "Intro", "Level1", "Level9", "Level10", "Level11"})
      assets.write(std::string("scenes/") + scene + ".json", withMusic.dump());
    // Has no SoundControl, so music() and track() must not be used in a world that has loaded
    // nothing else.
    assets.write("scenes/Quiet.json", json{{"objects", {{{"name", "Nothing"}}}}}.dump());
    game = std::make_unique<testing_support::GameWorld>(assets.root());
  }

  // Looks the object up on each call, because the SoundControl in the world may come from an
  // earlier scene than the one shown.
  Music& music() { return *game->world.find("SoundControl")->get<Music>(); }
  eng::SoundSource& track(Music::Track t) { return *music().TrackSource(t); }
  // Goes through the tracks in enum order and names those that sound. Comparing the result with a
  // single name therefore also proves that the other tracks are silent.
  std::vector<std::string> playing() {
    std::vector<std::string> names;
    for (size_t t = 0; t < Music::TrackCount; ++t)
      if (track(Music::Track(t)).isPlaying()) names.emplace_back(Music::TrackObjectName(Music::Track(t)));
    return names;
  }

  // Declared before the world, so it is destroyed after it: the asset folder outlives the game
  // that reads from it.
  testing_support::TempAssets assets;
  std::unique_ptr<testing_support::GameWorld> game;
};

using Names = std::vector<std::string>;

// The two empty-looking answers differ. TrackCount means silence, as in the intro, while nullopt
// leaves the music as it is, which is how the menu's track goes on into the level selection.
// Numbers outside 1 to 40 and a padded one such as Level07 also give nullopt.
TEST(MusicTable, ScenesPickTheirTracks) {
  struct Case {
    const char* scene;
    std::optional<Music::Track> track;
  };
  const Case cases[] = {
      {"Menu", Music::Menu},          {"Intro", Music::TrackCount},   {"Level1", Music::Levels01},
      {"Level9", Music::Levels01},    {"Level10", Music::Levels01Boss}, {"Level11", Music::Levels02},
      {"Level15", Music::Levels02},   {"Level16", Music::Levels02_2}, {"Level19", Music::Levels02_2},
      {"Level20", Music::Levels02Boss}, {"Level21", Music::Levels03}, {"Level26", Music::Levels03_2},
      {"Level30", Music::Levels03Boss}, {"Level31", Music::Levels04}, {"Level36", Music::Levels04_2},
      {"Level39", Music::Levels04_2}, {"Level40", Music::Levels04Boss}, {"Levels", std::nullopt},
      {"End", std::nullopt},          {"Credits", std::nullopt},      {"Loading", std::nullopt},
      {"Level41", std::nullopt},      {"Level0", std::nullopt},       {"Level07", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Music::TrackForScene(c.scene), c.track) << c.scene;
}

// Every level of the level table plays a track of its own world ("AuLevels02..." for 11 to
// 20), its world's boss track exactly in the world's last level, and the plain levels of a
// world change their track at most once, from the first group to the second.
TEST(MusicTable, EveryLevelOfTheLevelTablePlaysItsWorldsTrack) {
  constexpr int kLevelsAWorld = 10;
  std::map<int, std::vector<std::string_view>> plainTracks;  // a world's plain levels' tracks, one per change
  for (const auto& [level, enemies] : Variables::Levels::InitLevelEnemies) {
    const std::string scene = "Level" + std::to_string(level);
    std::optional<Music::Track> track = Music::TrackForScene(scene);
    // ASSERT and not EXPECT, since the track is dereferenced below.
    ASSERT_TRUE(track && *track != Music::TrackCount) << scene << " plays no track";
    // Taking 1 off first keeps a world's last level in its own world: level 20 gives 19 / 10 + 1 =
    // 2 and level 21 gives 20 / 10 + 1 = 3.
    const int world = (level - 1) / kLevelsAWorld + 1;
    const std::string_view name = Music::TrackObjectName(*track);
    const std::string worldTracks = "AuLevels0" + std::to_string(world);
    const bool boss = level % kLevelsAWorld == 0;
    EXPECT_EQ(name.substr(0, worldTracks.size()), worldTracks) << scene;
    EXPECT_EQ(name.ends_with("Boss"), boss) << scene << " plays " << name;
    std::vector<std::string_view>& plain = plainTracks[world];
    // A name is added only when it differs from the last one, so the list counts changes in the
    // order of the table. World 2 gives AuLevels02 and AuLevels02_2; going back to the first would
    // make three entries and fail.
    if (!boss && (plain.empty() || plain.back() != name)) plain.push_back(name);
  }
  for (const auto& [world, tracks] : plainTracks) EXPECT_LE(tracks.size(), 2u) << "world " << world;
}

TEST_F(MusicTest, TheFirstMusicObjectStaysAndMenuMusicGoesOnIntoTheLevelSelection) {
  game->load("Menu");
  eng::Object* first = game->world.find("SoundControl");
  EXPECT_EQ(playing(), Names{"AuMenu"});
  game->driver.stepSeconds(1);
  game->load("Levels");
  // The step gives the SoundControl that came with the second scene time to remove itself before
  // the objects are counted.
  game->driver.step();
  EXPECT_EQ(game->world.find("SoundControl"), first);
  EXPECT_EQ(game->world.findAllWithTag("music").size(), 1u) << "the newcomer removes itself";
  EXPECT_EQ(playing(), Names{"AuMenu"});
  EXPECT_GT(track(Music::Menu).time(), 0.9f) << "not restarted";
}

TEST_F(MusicTest, LevelGroupsKeepTheirTrackAndABossLevelSwitchesAtOnce) {
  game->load("Intro");
  EXPECT_TRUE(playing().empty());
  game->load("Level1");
  EXPECT_EQ(playing(), Names{"AuLevels01"});
  // No frame has run since the load, so a track started by it is still at its beginning. The
  // missing steps between the later loads likewise show that the switch happens during the load.
  EXPECT_LT(track(Music::Levels01).time(), kFrame) << "leaving the intro starts it from the beginning";
  game->driver.stepSeconds(1);
  game->load("Level9");
  EXPECT_GT(track(Music::Levels01).time(), 0.9f) << "not restarted";
  game->load("Level10");
  EXPECT_EQ(playing(), Names{"AuLevels01Boss"});
  game->load("Level11");
  EXPECT_EQ(playing(), Names{"AuLevels02"});
  game->load("Intro");
  EXPECT_TRUE(playing().empty());
}

TEST_F(MusicTest, CommandsSwitchTracksAndWinIsNotRestarted) {
  game->load("Level9");
  music().PlayWin();
  EXPECT_EQ(playing(), Names{"AuWin"});
  game->driver.stepSeconds(1);
  // The source passed in is the one to spare: it must go on from where it was, not be stopped and
  // started.
  music().StopAllBut(&track(Music::Win));
  EXPECT_GT(track(Music::Win).time(), 0.9f) << "not restarted";
  music().PlayEndMusic();
  EXPECT_EQ(playing(), Names{"AuEnd"});
  music().StopMusic();
  EXPECT_TRUE(playing().empty());
}

TEST_F(MusicTest, EndMusicFadesOutSlowly) {
  game->load("Menu");
  music().PlayEndMusic();
  eng::SoundSource& end = track(Music::End);
  end.setVolume(0.5f);
  music().StopEndMusic();
  // The two checks lie on either side of 5 x 0.3 = 1.5 s: still playing at 1.4 s, silent at 1.6 s.
  game->driver.stepSeconds(1.4f);
  EXPECT_TRUE(end.isPlaying()) << "five steps of 0.3 s";
  game->driver.stepSeconds(0.2f);
  EXPECT_FALSE(end.isPlaying());
}

TEST_F(MusicTest, FadeOutFromHalfVolumeStopsAfterHalfASecond) {
  game->load("Menu");
  eng::SoundSource& menu = track(Music::Menu);
  menu.setVolume(0.5f);
  SoundUtils::StopSoundWithFade(&music(), &menu);
  EXPECT_FLOAT_EQ(menu.volume(), 0.4f) << "the first step is at once";
  game->driver.stepSeconds(0.45f);
  EXPECT_TRUE(menu.isPlaying());
  // Two frames past the half second, since a step can only run on a frame. The volume must then be
  // exactly 0, with no remainder from taking off 0.1 several times.
  game->driver.stepSeconds(0.05f + 2 * kFrame);
  EXPECT_FALSE(menu.isPlaying());
  EXPECT_EQ(menu.volume(), 0.0f);
}

TEST_F(MusicTest, FadeInReachesFullVolumeAfterTwentySteps) {
  game->load("Quiet");
  eng::Object& holder = game->world.createObject("Holder");
  auto& source = holder.add<eng::SoundSource>();
  source.clip.path = "Audio/Music/Menu";
  game->driver.step();
  // The source runs its own fade here. The first 0.05 comes at once and 19 more steps follow, so
  // full volume is not yet there after 1.85 s but is after 1.95 s.
  SoundUtils::PlaySoundWithFade(&source, &source);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.volume(), 0.05f);
  game->driver.stepSeconds(1.85f);
  EXPECT_LT(source.volume(), 1.0f);
  game->driver.stepSeconds(0.1f);
  EXPECT_EQ(source.volume(), 1.0f);
}

TEST_F(MusicTest, AFadeEndsWithTheComponentThatRunsIt) {
  game->load("Menu");
  eng::Object& holder = game->world.createObject("Holder");
  auto& runner = holder.add<eng::SoundSource>();
  game->driver.step();
  eng::SoundSource& menu = track(Music::Menu);
  // The holder runs the fade, not the object that owns the track. The wait of 1.5 s would be
  // enough to silence the track at 0.1 a step, so a volume still at 0.7 shows that the fade
  // stopped with its runner.
  SoundUtils::StopSoundWithFade(&runner, &menu);
  holder.destroy();
  game->driver.stepSeconds(1.5f);
  EXPECT_TRUE(menu.isPlaying());
  EXPECT_FLOAT_EQ(menu.volume(), 0.7f) << "one step ran before the runner went";
}

TEST_F(MusicTest, ToggleSoundFlipsThePictureAndTheGlobalVolume) {
  game->load("Quiet");
  eng::Object& button = game->world.createObject("BtnMusic");
  auto& image = button.add<eng::Image>();
  image.setPicture("Sprites/UI/music");
  auto* audio = game->world.system<eng::Audio>();
  SoundUtils::ToggleSound(&image);
  EXPECT_EQ(image.pictureName(), "no-music");
  EXPECT_EQ(audio->volume(), 0.0f);
  SoundUtils::ToggleSound(&image);
  EXPECT_EQ(image.pictureName(), "music");
  EXPECT_EQ(audio->volume(), 1.0f);
  // A button whose picture does not match the sound (scene data gave it the wrong one)
  // still switches the sound as it is, and then shows it.
  audio->setVolume(0);
  // Picture and sound disagree here: the button shows "music" at volume 0. The volume decides, so
  // the press turns the sound on and the picture stays as it is.
  SoundUtils::ToggleSound(&image);
  EXPECT_EQ(audio->volume(), 1.0f);
  EXPECT_EQ(image.pictureName(), "music");
}

}  // namespace
