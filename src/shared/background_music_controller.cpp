/*
 * Keeps one music object alive across scenes and decides which track plays. onCreate either
 * removes a later copy or subscribes to scene loads; OnSceneLoaded then maps the scene's name to a
 * track and lets StopAllBut start it and stop the others. FindTracks fills the handles once, on
 * first need, and they are indexed by the Track enum. Direct requests such as PlayWin go through
 * StopAllBut too.
 */
#include "shared/background_music_controller.h"

#include <charconv>

#include "platform/audio/sound_source.h"
#include "platform/object.h"
#include "platform/world.h"
#include "shared/sound_utils.h"

namespace {

constexpr const char* kMusicTag = "music";
constexpr std::string_view kLevelPrefix = "Level";
// Indexed by Track, so the order must match the enum: entry 3 is "AuMenu", and Menu is 3.
constexpr std::string_view kTrackNames[BackgroundMusicController::TrackCount] = {
    "AuBackground", "AuDanger",   "AuEnd",      "AuMenu",         "AuLevels01",   "AuLevels01Boss",
    "AuLevels02",   "AuLevels02_2", "AuLevels02Boss", "AuLevels03", "AuLevels03_2", "AuLevels03Boss",
    "AuLevels04",   "AuLevels04_2", "AuLevels04Boss", "AuWin"};

using Track = BackgroundMusicController::Track;

// Each world's levels: a first group of plain levels, a second group, then its boss.
struct LevelBand {
  int last;  // the band covers the levels after the previous band's last, up to this one
  Track track;
};
// Must stay in ascending order, as the search takes the first band that fits: level 12 is past 9
// and 10 and lands in the band ending at 15.
constexpr LevelBand kLevelBands[] = {
    {9, Track::Levels01},  {10, Track::Levels01Boss}, {15, Track::Levels02},  {19, Track::Levels02_2},
    {20, Track::Levels02Boss}, {25, Track::Levels03}, {29, Track::Levels03_2}, {30, Track::Levels03Boss},
    {35, Track::Levels04}, {39, Track::Levels04_2}, {40, Track::Levels04Boss}};

// "Level12" -> 12; anything else (leading zeros, other text) -> nothing.
std::optional<int> levelNumber(std::string_view scene) {
  if (!scene.starts_with(kLevelPrefix)) return std::nullopt;
  std::string_view digits = scene.substr(kLevelPrefix.size());
  if (digits.empty() || digits.front() == '0') return std::nullopt;
  int n = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // from_chars stops at the first character that is no digit, so "Level12b" fails the end test; a
  // number too large for int fails the error test.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

}  // namespace

std::string_view BackgroundMusicController::TrackObjectName(Track t) { return kTrackNames[t]; }

std::optional<Track> BackgroundMusicController::TrackForScene(std::string_view scene) {
  if (scene == "Menu") return Menu;
  if (scene == "Intro") return TrackCount;
  std::optional<int> level = levelNumber(scene);
  // from_chars accepts a minus sign, so "Level-5" arrives as -5; without this test the first band
  // would take it.
  if (!level || *level < 1) return std::nullopt;
  for (const LevelBand& band : kLevelBands)
    if (*level <= band.last) return band.track;
  return std::nullopt;
}

void BackgroundMusicController::onCreate() {
  for (eng::Object* other : world().findAllWithTag(kMusicTag)) {
    if (other != &object()) {
      // The first music object stays in charge and its track plays on.
      object().destroy();
      // Leaving here keeps the copy from subscribing to scene loads as well.
      return;
    }
  }
  object().keepAcrossScenes();
  world().onSceneLoaded(*this, [this](const std::string& scene) { OnSceneLoaded(scene); });
}

void BackgroundMusicController::OnSceneLoaded(const std::string& scene) {
  if (!tracksKnown) FindTracks();
  std::optional<Track> track = TrackForScene(scene);
  if (!track) return;
  // TrackCount is one past the last element of auTracks, so it must be turned into nullptr before
  // any indexing.
  StopAllBut(*track == TrackCount ? nullptr : auTracks[*track].get());
}

void BackgroundMusicController::FindTracks() {
  for (size_t i = 0; i < TrackCount; ++i) {
    std::string_view name = kTrackNames[i];
    eng::Object* go = object().find(name);
    if (!go) go = world().find(name);
    goTracks[i] = go;
    auTracks[i] = go ? go->get<eng::SoundSource>() : nullptr;
  }
  // Set even when some tracks were not found: their handles stay empty, StopAllBut skips them, and
  // the search is not repeated.
  tracksKnown = true;
}

void BackgroundMusicController::StopAllBut(eng::SoundSource* auPlay) {
  if (!tracksKnown) FindTracks();
  // Tracks are matched by object name, so a source whose name fits none of them stops them all.
  const std::string* wanted = auPlay ? &auPlay->object().name() : nullptr;
  for (size_t i = 0; i < TrackCount; ++i) {
    eng::SoundSource* au = auTracks[i].get();
    if (!au) continue;
    if (wanted && au->object().name() == *wanted) {
      if (!au->isPlaying()) au->play();
    } else if (au->isPlaying()) {
      au->stop();
    }
  }
}

void BackgroundMusicController::StopMusic() { StopAllBut(nullptr); }
// If the track is missing, TrackSource gives nullptr and this call silences everything.
void BackgroundMusicController::PlayWin() { StopAllBut(TrackSource(Win)); }
void BackgroundMusicController::PlayEndMusic() { StopAllBut(TrackSource(End)); }

void BackgroundMusicController::StopEndMusic() {
  eng::SoundSource* end = TrackSource(End);
  if (end && end->isPlaying()) SoundUtils::StopSoundWithFadeSlow(this, end);
}

std::optional<BackgroundMusicController::Track> BackgroundMusicController::PlayingTrack() {
  for (std::size_t t = 0; t < TrackCount; ++t)
    if (eng::SoundSource* au = TrackSource(Track(t)); au && au->isPlaying()) return Track(t);
  return std::nullopt;
}

eng::SoundSource* BackgroundMusicController::TrackSource(Track t) {
  if (!tracksKnown) FindTracks();
  return t < TrackCount ? auTracks[t].get() : nullptr;
}
