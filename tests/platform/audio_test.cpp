// Sound sources and the mixer: playing, stopping, positions that follow real time, clip
// ends, loops and loop tags, volumes, hiding and destroying, scene loads, bad clips, and
// the decoded output of the mixer itself. The clips are made with sox at test time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/audio/audio.h"
#include "platform/audio/sound_source.h"
#include "platform/audio/vorbis.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "platform/world.h"
#include "support/case_names.h"
#include "support/temp_assets.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kRate = 44100;
// Half a second, as every clip below.
constexpr float kClipSeconds = 0.5f;
// Loop tags of "Audio/Looped" and "Audio/GapLooped": repeat 0.2 s .. 0.5 s.
constexpr int kLoopStartFrames = kRate / 5;
constexpr int kLoopLengthFrames = kRate * 3 / 10;

void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

class AudioTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    assets = new testing_support::TempAssets();
    std::string audio = (assets->dir / "Audio").string();
    std::filesystem::create_directories(audio);
    std::string tags = " -t LOOPSTART=" + std::to_string(kLoopStartFrames) + " -t LOOPLENGTH=" +
                       std::to_string(kLoopLengthFrames);
    run("sox -n -r 44100 -c 1 " + audio + "/Tone.ogg synth 0.5 sine 440");
    run("cp " + audio + "/Tone.ogg " + audio + "/Looped.ogg && vorbiscomment -w" + tags + " " + audio +
        "/Looped.ogg");
    // 0.2 s of silence, then 0.3 s of tone: with the tags, a loop never returns to the silence.
    run("sox -n -r 44100 -c 2 " + audio + "/Gap.ogg synth 0.3 sine 440 pad 0.2 0");
    run("cp " + audio + "/Gap.ogg " + audio + "/GapLooped.ogg && vorbiscomment -w" + tags + " " + audio +
        "/GapLooped.ogg");
    assets->write("Audio/NotVorbis.ogg", "this is text");
  }
  static void TearDownTestSuite() {
    delete assets;
    assets = nullptr;
  }

  AudioTest() {
    world = std::make_unique<eng::World>(eng::WorldOptions{.assetRoot = assets->root(), .headless = true},
                                         std::make_unique<eng::Registry>());
    eng::registerAudioComponents(world->registry());
    audio = &world->addSystem(std::make_unique<eng::Audio>(*world));
  }

  eng::SoundSource& source(const std::string& clip, bool loop = false) {
    auto& s = world->createObject("Sound").add<eng::SoundSource>();
    s.clip.path = clip;
    s.loop = loop;
    return s;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(kFrame);
  }
  void seconds(float s) { frames(int(std::lround(s / kFrame))); }

  static testing_support::TempAssets* assets;
  std::unique_ptr<eng::World> world;
  eng::Audio* audio = nullptr;
};

testing_support::TempAssets* AudioTest::assets = nullptr;

TEST_F(AudioTest, PlayAndStop) {
  auto& s = source("Audio/Tone");
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.clipLength(), kClipSeconds);
  s.play();
  EXPECT_TRUE(s.isPlaying());
  frames(10);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_GT(s.time(), 0);
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0);
  EXPECT_EQ(audio->mixer().playingCount(), 0u);
}

TEST_F(AudioTest, PositionFollowsRealTimeAlsoWhileTheGameStandsStill) {
  // Sounds are not game time: a sound played in the paused market is heard and ends.
  auto& s = source("Audio/Tone");
  s.play();
  frames(1);  // the frame it started in does not count
  EXPECT_FLOAT_EQ(s.time(), 0);
  frames(6);
  EXPECT_NEAR(s.time(), 6 * kFrame, 1e-4);
  world->time.timeScale = 0;
  frames(6);
  EXPECT_NEAR(s.time(), 12 * kFrame, 1e-4);
  seconds(kClipSeconds);
  EXPECT_FALSE(s.isPlaying());
}

struct PlayCase {
  const char* clip;
  bool loop;
  float startAt;
  float after;         // seconds of frames after the first
  bool playing;
  float position;      // expected, when playing
};

class AudioPlayback : public AudioTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(AudioPlayback, EndsWrapsAndStarts) {
  const PlayCase& c = GetParam();
  auto& s = source(c.clip, c.loop);
  if (c.startAt > 0) s.setTime(c.startAt);
  EXPECT_FLOAT_EQ(s.time(), c.startAt);
  s.play();
  frames(1);
  seconds(c.after);
  EXPECT_EQ(s.isPlaying(), c.playing);
  EXPECT_NEAR(s.time(), c.playing ? c.position : 0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioPlayback,
    testing::Values(
        // A clip ends and stops by itself; its position goes back to 0.
        PlayCase{"Audio/Tone", false, 0, 0.45f, true, 0.45f}, PlayCase{"Audio/Tone", false, 0, 0.55f, false, 0},
        // The bubble pop plays from 0.4 s: a tenth of a second is left.
        PlayCase{"Audio/Tone", false, 0.4f, 0.05f, true, 0.45f}, PlayCase{"Audio/Tone", false, 0.4f, 0.15f, false, 0},
        // Looping without tags wraps round the whole clip.
        PlayCase{"Audio/Tone", true, 0, 0.6f, true, 0.1f}, PlayCase{"Audio/Tone", true, 0, 1.15f, true, 0.15f},
        // Looping with tags wraps round 0.2 .. 0.5 s only.
        PlayCase{"Audio/Looped", true, 0, 0.6f, true, 0.3f}, PlayCase{"Audio/Looped", true, 0, 0.95f, true, 0.35f},
        // The tags do not matter to a source that does not loop.
        PlayCase{"Audio/Looped", false, 0, 0.55f, false, 0}),
    [](const testing::TestParamInfo<PlayCase>& p) {
      const PlayCase& c = p.param;
      std::string clip = c.clip;
      return clip.substr(clip.rfind('/') + 1) + (c.loop ? "Looping" : "Once") + "From" +
             testing_support::caseName(c.startAt) + "For" + testing_support::caseName(c.after);
    });

TEST_F(AudioTest, PlayStartsOverAndSetTimeMovesAPlayingSound) {
  auto& s = source("Audio/Tone");
  s.play();
  frames(11);
  s.play();
  frames(1);
  EXPECT_FLOAT_EQ(s.time(), 0);
  s.setTime(0.3f);
  EXPECT_NEAR(s.time(), 0.3f, 1e-4);
  frames(6);
  EXPECT_NEAR(s.time(), 0.4f, 1e-3);
  s.setTime(10);
  EXPECT_NEAR(s.time(), kClipSeconds, 1e-3);
}

TEST_F(AudioTest, VolumesAreClamped) {
  auto& s = source("Audio/Tone");
  s.setVolume(1.5f);
  EXPECT_EQ(s.volume(), 1);
  s.setVolume(-1);
  EXPECT_EQ(s.volume(), 0);
  // A fade out in steps of 0.1 from 0.5 ends after five steps, float rounding or not.
  s.setVolume(0.5f);
  int steps = 0;
  while (s.volume() > 0 && steps < 10) {
    s.setVolume(s.volume() - 0.1f);
    ++steps;
  }
  EXPECT_EQ(steps, 5);
  audio->setVolume(2);
  EXPECT_EQ(audio->volume(), 1);
  audio->setVolume(0);
  EXPECT_EQ(audio->volume(), 0);
  // The global volume silences, it does not stop.
  s.play();
  frames(3);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioTest, HidingStopsAndShowingPlaysOnlyOnAwakeSources) {
  auto& plain = source("Audio/Tone", true);
  auto& awake = source("Audio/Tone", true);
  awake.playOnAwake = true;
  plain.play();
  awake.play();
  frames(3);
  plain.object().setActive(false);
  awake.object().setActive(false);
  EXPECT_FALSE(plain.isPlaying());
  EXPECT_FALSE(awake.isPlaying());
  plain.object().setActive(true);
  awake.object().setActive(true);
  EXPECT_FALSE(plain.isPlaying());
  EXPECT_TRUE(awake.isPlaying());
  frames(1);
  EXPECT_FLOAT_EQ(awake.time(), 0);
}

TEST_F(AudioTest, DestroyingStops) {
  auto& s = source("Audio/Tone", true);
  s.play();
  s.object().destroy();
  frames(1);
  EXPECT_EQ(audio->mixer().playingCount(), 0u);
}

TEST_F(AudioTest, KeptSourcesPlayOnThroughASceneLoad) {
  const std::string scene =
      R"({"objects": [{"name": "Track", "components": [{"type": "SoundSource", "clip": "Audio/Tone",
          "loop": true, "playOnAwake": true}]}]})";
  assets->write("scenes/First.json", scene);
  assets->write("scenes/Second.json", R"({"objects": []})");
  world->loadScene("First");
  eng::Object* track = world->find("Track");
  ASSERT_TRUE(track);
  auto& kept = source("Audio/Tone", true);
  kept.object().keepAcrossScenes();
  kept.play();
  frames(10);
  float before = kept.time();
  world->loadScene("Second");
  EXPECT_EQ(world->find("Track"), nullptr);
  EXPECT_TRUE(kept.isPlaying());
  EXPECT_EQ(audio->mixer().playingCount(), 1u);
  frames(2);
  EXPECT_GT(kept.time(), before);
}

TEST_F(AudioTest, BadClipsAreDataErrorsNamingThem) {
  assets->write("scenes/Missing.json",
                R"({"objects": [{"name": "S", "components": [{"type": "SoundSource", "clip": "Audio/Nope"}]}]})");
  try {
    world->loadScene("Missing");
    FAIL() << "a scene naming a missing clip loaded";
  } catch (const eng::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("Audio/Nope"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Missing.json"), std::string::npos) << e.what();
  }
  for (const char* path : {"Audio/Nope", "Audio/NotVorbis"}) {
    auto& s = source(path);
    try {
      s.play();
      FAIL() << path << " played";
    } catch (const eng::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

TEST_F(AudioTest, PreloadTakesClipsOnly) {
  EXPECT_TRUE(audio->preload(*world, "Audio/Tone"));
  EXPECT_FALSE(audio->preload(*world, "Sprites/Nope"));
}

TEST_F(AudioTest, WithADeviceTheDeviceMovesSoundsOn) {
  // SDL's dummy driver consumes sound at the real rate without a sound card.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  eng::World windowed(eng::WorldOptions{.assetRoot = assets->root(), .headless = false},
                      std::make_unique<eng::Registry>());
  eng::registerAudioComponents(windowed.registry());
  auto& a = windowed.addSystem(std::make_unique<eng::Audio>(windowed));
  ASSERT_TRUE(a.hasDevice());
  auto& s = windowed.createObject("Sound").add<eng::SoundSource>();
  s.clip.path = "Audio/Looped";
  s.loop = true;
  s.play();
  for (int i = 0; i < 200 && s.time() == 0; ++i) SDL_Delay(10);
  EXPECT_GT(s.time(), 0);
  EXPECT_TRUE(s.isPlaying());
  s.stop();
  EXPECT_EQ(a.mixer().playingCount(), 0u);
}

struct TagCase {
  std::vector<std::string> comments;
  int64_t start;
  int64_t end;
};

TEST(LoopTags, OnlyAWholeRegionInsideTheClipCounts) {
  constexpr int64_t kFrames = 1000;
  const TagCase cases[] = {
      {{"LOOPSTART=100", "LOOPLENGTH=500"}, 100, 600},
      {{"loopstart=0", "LoopLength=1000"}, 0, 1000},
      {{"TITLE=x", "LOOPSTART=100"}, 0, kFrames},
      {{"LOOPSTART=100", "LOOPLENGTH=901"}, 0, kFrames},
      {{"LOOPSTART=-1", "LOOPLENGTH=10"}, 0, kFrames},
      {{"LOOPSTART=10", "LOOPLENGTH=0"}, 0, kFrames},
      {{"LOOPSTART=1x", "LOOPLENGTH=10"}, 0, kFrames},
      {{"LOOPSTARTS=10", "LOOPLENGTH=10"}, 0, kFrames},
  };
  for (const TagCase& c : cases) {
    eng::LoopRegion r = eng::loopRegionFromTags(c.comments, kFrames);
    EXPECT_EQ(r.start, c.start) << c.comments[0];
    EXPECT_EQ(r.end, c.end) << c.comments[0];
  }
}

// --- the decoded output -------------------------------------------------------------------

class MixerOutput : public AudioTest {
 protected:
  // Root mean square of each 50 ms window of `seconds` of output from a mixer that decodes.
  std::vector<float> windows(eng::Mixer& m, float seconds) {
    constexpr int kWindow = kRate / 20;
    std::vector<float> buf(size_t(kWindow) * 2);
    std::vector<float> out;
    for (int w = 0; w < int(std::lround(seconds * 20)); ++w) {
      m.renderFloat(buf.data(), kWindow);
      double sum = 0;
      for (float v : buf) sum += double(v) * v;
      out.push_back(float(std::sqrt(sum / double(buf.size()))));
    }
    return out;
  }
  static constexpr float kSilent = 0.01f;
};

TEST_F(MixerOutput, LoopTagsKeepTheLoopOutOfTheLeadIn) {
  for (const char* clip : {"Audio/Gap", "Audio/GapLooped"}) {
    eng::Mixer m(true);
    auto v = std::make_shared<eng::Voice>();
    m.play(v, audio->clip(clip), 0, true);
    std::vector<float> rms = windows(m, 1.2f);
    bool tagged = std::string(clip) == "Audio/GapLooped";
    // 0..0.2 s is the lead-in silence; a tone follows.
    EXPECT_LT(rms[1], kSilent) << clip;
    EXPECT_GT(rms[6], kSilent) << clip;
    // Round the whole clip, the silence comes back at 0.5..0.7 s; round the tagged loop never.
    EXPECT_EQ(rms[12] < kSilent, !tagged) << clip << " " << rms[12];
    EXPECT_GT(rms[16], kSilent) << clip;
    EXPECT_TRUE(m.isPlaying(*v));
    EXPECT_GT(m.position(*v), tagged ? 0.2 : 0.0) << clip;
  }
}

TEST_F(MixerOutput, VolumesScaleTheOutputAndTheEndStopsTheVoice) {
  eng::Mixer m(true);
  auto v = std::make_shared<eng::Voice>();
  m.play(v, audio->clip("Audio/Tone"), 0, false);
  float full = windows(m, 0.1f)[1];
  EXPECT_GT(full, 0.3f);
  m.setVolume(*v, 0.5f);
  EXPECT_NEAR(windows(m, 0.05f)[0], full * 0.5f, 0.02f);
  m.setMasterVolume(0.5f);
  EXPECT_NEAR(windows(m, 0.05f)[0], full * 0.25f, 0.02f);
  m.setMasterVolume(0);
  EXPECT_LT(windows(m, 0.05f)[0], kSilent);
  EXPECT_TRUE(m.isPlaying(*v));
  m.setMasterVolume(1);
  windows(m, 0.3f);
  EXPECT_FALSE(m.isPlaying(*v));
  EXPECT_EQ(m.playingCount(), 0u);
}

TEST_F(MixerOutput, TheLoopSeamIsSampleExact) {
  auto clip = audio->clip("Audio/GapLooped");
  std::vector<float> reference(size_t(clip->frames()) * 2);
  eng::VorbisStream(clip->bytes()).read(reference.data(), int(clip->frames()));
  eng::Mixer m(true);
  auto v = std::make_shared<eng::Voice>();
  constexpr int kBefore = 500;
  const int64_t from = clip->loopRegion().end - kBefore;
  m.play(v, clip, double(from) / kRate, true);
  constexpr int kFrames = 2 * kBefore;
  std::vector<float> out(size_t(kFrames) * 2);
  m.renderFloat(out.data(), kFrames);
  // Output frame i is clip frame from + i - 1 (one frame of interpolation delay), and the
  // ramp-in is over after 64 frames.
  for (int i = 100; i < kFrames; ++i) {
    int64_t f = from + i - 1;
    if (f >= clip->loopRegion().end) f = clip->loopRegion().start + (f - clip->loopRegion().end);
    ASSERT_NEAR(out[size_t(i) * 2], reference[size_t(f) * 2], 1e-4) << "frame " << i;
  }
}

TEST_F(MixerOutput, StartsWhereItIsTold) {
  eng::Mixer m(true);
  auto v = std::make_shared<eng::Voice>();
  m.play(v, audio->clip("Audio/Gap"), 0.25, false);
  EXPECT_GT(windows(m, 0.05f)[0], kSilent);
  EXPECT_NEAR(m.position(*v), 0.30, 0.001);
}

}  // namespace
