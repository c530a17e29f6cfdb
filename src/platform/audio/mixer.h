// The mixer: every playing voice, the global volume, and the two ways time moves a voice
// on. With an audio device the device's thread calls render(), which decodes each voice
// from its clip's bytes (honouring loop regions), resamples it to the output rate, applies
// its volume and mixes. Without one (headless runs) advance() moves positions on by the
// same rules and decodes nothing. Either way a source's is-playing state and playback
// position follow the sound as the player would hear it.
//
// Thread safety: every public function takes the mixer's lock; render() is the only one
// the device thread calls.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/clip.h"

namespace eng {

class VorbisStream;

// One sound source's playback. Only the Mixer reads or writes its state, under its lock.
class Voice {
 public:
  Voice();
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

 private:
  friend class Mixer;
  std::shared_ptr<const SoundClip> clip;
  bool playing = false;
  bool looping = false;
  bool fresh = false;     // started since the last advance(): its first frame does not count
  float volume = 1;
  double position = 0;    // clip frames
  // Decoding (device runs only).
  std::unique_ptr<VorbisStream> stream;
  std::vector<float> block;  // decoded frames, interleaved by the clip's channels
  int64_t blockStart = 0;    // clip frame of block's first frame
  int blockFrames = 0;
  int blockNext = 0;
  float prev[2] = {0, 0};    // the two frames the output is interpolated between
  float cur[2] = {0, 0};
  int64_t curIndex = 0;
  double frac = 0;
  float gain = 0;            // gain applied at the last frame rendered
};

struct AudioFormat {
  int rate = 44100;
  int channels = 2;
};

class Mixer {
 public:
  // decodes: render() will be called (a device is open); false: positions only.
  explicit Mixer(bool decodes, AudioFormat output = {});

  // Starts the voice on the clip at `startSeconds` (clamped into the clip).
  void play(const std::shared_ptr<Voice>& v, std::shared_ptr<const SoundClip> clip, double startSeconds,
            bool looping);
  void stop(Voice& v);
  bool isPlaying(const Voice& v) const;
  // Playback position in seconds; 0 when stopped.
  double position(const Voice& v) const;
  void seek(Voice& v, double seconds);
  void setVolume(Voice& v, float volume);
  void setLooping(Voice& v, bool looping);

  // 0..1, scaling every voice.
  void setMasterVolume(float volume);
  float masterVolume() const;
  size_t playingCount() const;

  // Headless: every playing voice moves on by `seconds`, except those started since the
  // last call.
  void advance(double seconds);
  // Device thread: fills `frames` interleaved frames of the output format.
  void render(int16_t* out, int frames);
  // The same into floats (what render converts); for tests of the mixing itself.
  void renderFloat(float* out, int frames);

 private:
  void startStream(Voice& v, int64_t frame);
  bool nextFrame(Voice& v);
  bool refill(Voice& v);
  // Mixes one voice into `out`; false when it reached its end.
  bool mixVoice(Voice& v, float* out, int frames);
  void finish(Voice& v);
  void removeStopped();
  int64_t framesAt(const Voice& v, double seconds) const;

  mutable std::mutex lock_;
  bool decodes_;
  AudioFormat output_;
  float master_ = 1;
  // Shared with the sources, so a voice the device thread is mixing is never freed under it.
  std::vector<std::shared_ptr<Voice>> playing_;
  std::vector<float> scratch_;
};

}  // namespace eng
