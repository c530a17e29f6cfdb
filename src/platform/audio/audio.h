// Sound: the clips by resource path, the mixer, the audio device and the global volume.
//
// Playback route: every sound source, effect or music, is a voice of our own mixer, which
// decodes its clip's Ogg Vorbis bytes as it plays (stb_vorbis). SDL_mixer opens the
// device (44100 Hz, 16-bit stereo) and calls the mixer through its music hook. So any
// number of sources play at once, each with its own volume and playback position, looping
// music honours its LOOPSTART/LOOPLENGTH tags, and nothing is decoded up front (sixteen
// music tracks cost their file sizes). Mix_Chunk would have ignored the loop tags and
// decoded whole tracks into memory; Mix_Music plays only one track at a time.
//
// Time: sounds play in real time, whatever the game's time scale: music goes on while
// the game is paused, and a sound played at time scale 0 (buying in the market) is heard
// and ends. Headless worlds (and a device that will not open) keep the same state without
// decoding: playing voices move on by each frame's real seconds in the animate phase.
// A voice started during a frame starts counting with the next frame.
//
// Volume changes apply at once (within a 1.5 ms ramp that keeps them from clicking); fades
// are the game's business.
//
// Install:  world.addSystem(std::make_unique<eng::Audio>(world));
// Components: registerAudioComponents(registry) adds "SoundSource".
#pragma once

#include <map>
#include <set>
#include <memory>
#include <string>

#include "platform/audio/clip.h"
#include "platform/audio/mixer.h"
#include "platform/world.h"

namespace eng {

class Registry;

// Registers "SoundSource".
void registerAudioComponents(Registry& registry);

class Audio : public Subsystem {
 public:
  static constexpr int kOutputRate = 44100;
  static constexpr int kOutputChannels = 2;
  // Device buffer: 23 ms at 44.1 kHz, the usual size for games on phones and desktops.
  static constexpr int kDeviceBufferFrames = 1024;

  // Opens the audio device unless the world is headless. A device that cannot be opened
  // (no sound card) is logged once and the world runs without one.
  explicit Audio(World& world);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // The clip at a resource path ("Audio/Sfx/BubblePop"), loaded on first use and kept for
  // the run. Throws DataError naming it when the file is missing or not Ogg Vorbis.
  std::shared_ptr<const SoundClip> clip(const std::string& resourcePath);
  bool isLoaded(std::string_view resourcePath) const { return clips_.find(resourcePath) != clips_.end(); }

  // The global volume, 0..1, scaling every sound (the game's music switch sets 0 or 1).
  float volume() const { return mixer_->masterVolume(); }
  void setVolume(float v) { mixer_->setMasterVolume(v); }

  Mixer& mixer() { return *mixer_; }
  bool hasDevice() const { return deviceOpen_; }

  void animate(World& w) override;
  bool preloadOnLoad(World& w, const std::string& resourcePath) override { return preload(w, resourcePath); }
  bool preload(World& w, const std::string& resourcePath) override;
  // A sound is read when first played at the latest, so a scene may show before its sounds.
  bool canWait(World& w, const std::string& resourcePath) override;

 private:
  static void deviceCallback(void* self, unsigned char* stream, int bytes);
  bool openDevice();

  World& world_;
  bool deviceOpen_ = false;
  bool audioStarted_ = false;  // SDL audio on without a device: quit at the end
  std::unique_ptr<Mixer> mixer_;
  std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> clips_;
  std::set<std::string, std::less<>> notSounds_;
};

}  // namespace eng
