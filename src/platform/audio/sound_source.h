// A sound source: a clip that plays on command with its own volume and playback position.
// It plays only while it runs: hiding or destroying its object (or disabling it) stops it,
// and showing it again does not resume it, unless playOnAwake starts it anew.
// Sources on objects kept across scene loads play on through the load.
//
// Data:  {"type": "SoundSource", "clip": "Audio/Sfx/BubblePop", "volume": 0.8,
//         "loop": false, "playOnAwake": false}
#pragma once

#include <algorithm>
#include <memory>

#include "platform/audio/clip.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace eng {

class Audio;
class Voice;

class SoundSource final : public Component {
 public:
  ClipPath clip;
  // Read when play() starts the sound.
  bool loop = false;
  // Plays from the start each time the source starts running (object shown).
  bool playOnAwake = false;

  // Plays from the start, or from the position setTime gave since the last play or stop;
  // a sound already playing starts over. No clip: nothing happens.
  void play();
  // Stops; the position goes back to 0.
  void stop();
  bool isPlaying() const;
  // Playback position in seconds (while stopped: where the next play starts).
  float time() const;
  // Moves a playing sound there at once and makes it the start of the next play();
  // clamped to the clip.
  void setTime(float seconds);
  float volume() const { return std::clamp(volume_, 0.0f, 1.0f); }
  // 0..1 (clamped; within 1e-5 of an end it is that end), heard at once.
  void setVolume(float v);
  // The clip's length in seconds; 0 without a clip.
  float clipLength() const;

  template <class C>
  static void describe(ClassInfo<C>& c) {
    c.field("clip", &C::clip, "resource path of an Ogg Vorbis clip (Audio/...)");
    c.field("volume", &SoundSource::volume_, "0..1");
    c.field("loop", &C::loop, "repeat (the clip's loop region, or all of it)");
    c.field("playOnAwake", &C::playOnAwake, "play from the start whenever the object is shown");
    c.op("play", &C::play);
    c.op("stop", &C::stop);
  }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  Audio& audio() const;

  std::shared_ptr<Voice> voice_;
  float volume_ = 1;
  float startAt_ = 0;
};

}  // namespace eng
