// The music object "SoundControl" (tag "music"): the first one made stays for the whole
// run and switches its sixteen tracks as scenes load; later copies remove themselves.
//
// Tracks are the scene objects "AuMenu" ... "AuWin", each with a sound source, told apart
// by their object names. A track that already plays when it is asked for goes on
// without restarting; every other playing track stops at once (no fade).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

namespace eng {
class Object;
class SoundSource;
}  // namespace eng

class BackgroundMusicController : public eng::Component {
 public:
  // The tracks in the order StopAllBut goes through them.
  enum Track : std::size_t {
    Background, Danger, End, Menu, Levels01, Levels01Boss, Levels02, Levels02_2, Levels02Boss,
    Levels03, Levels03_2, Levels03Boss, Levels04, Levels04_2, Levels04Boss, Win, TrackCount
  };
  // "AuMenu" for Menu.
  static std::string_view TrackObjectName(Track t);
  // The track a scene starts: none for a scene that leaves the music alone, TrackCount
  // for "Intro", which silences it.
  static std::optional<Track> TrackForScene(std::string_view scene);

  // Starts the track whose object has auPlay's object's name (unless it plays already)
  // and stops every other playing track; nullptr stops them all.
  void StopAllBut(eng::SoundSource* auPlay);
  void StopMusic();
  void PlayWin();
  void PlayEndMusic();
  // Fades the end music out slowly, if it is playing.
  void StopEndMusic();

  // The track's sound source; nullptr when the scene has no such track object.
  eng::SoundSource* TrackSource(Track t);
  // The first track in StopAllBut's order that is playing; none when all are silent.
  std::optional<Track> PlayingTrack();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.op("StopMusic", &C::StopMusic);
    c.op("PlayWin", &C::PlayWin);
    c.op("PlayEndMusic", &C::PlayEndMusic);
    c.op("StopEndMusic", &C::StopEndMusic);
  }

 protected:
  void onCreate() override;

 private:
  void OnSceneLoaded(const std::string& scene);
  void FindTracks();

  bool tracksKnown = false;
  std::array<eng::Ref<eng::Object>, TrackCount> goTracks;  // goMenu, goWin, ...
  std::array<eng::Ref<eng::SoundSource>, TrackCount> auTracks;  // auMenu, auWin, ...
};
