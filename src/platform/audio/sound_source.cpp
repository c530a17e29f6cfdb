#include "platform/audio/sound_source.h"

#include <algorithm>
#include <stdexcept>

#include "platform/audio/audio.h"
#include "platform/object.h"
#include "platform/world.h"

namespace eng {

namespace {
// Volumes this close to 0 or 1 are 0 or 1 (-100 dB is silence anyway), so that fades in
// steps of 0.1 or 0.05 land exactly on their ends despite float rounding: 0.5 faded out
// by 0.1 reaches 0 in five steps, not in a sixth after a residue of 7e-9.
constexpr float kVolumeSnap = 1e-5f;

float snapVolume(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (v < kVolumeSnap) return 0;
  if (v > 1 - kVolumeSnap) return 1;
  return v;
}
}  // namespace

void registerAudioComponents(Registry& registry) { registry.add<SoundSource>("SoundSource"); }

Audio& SoundSource::audio() const {
  Audio* a = world().system<Audio>();
  if (!a)
    throw std::logic_error("the SoundSource on '" + object().path() +
                           "' needs the Audio subsystem: world.addSystem(std::make_unique<eng::Audio>(world))");
  return *a;
}

void SoundSource::play() {
  if (clip.path.empty()) return;
  Audio& a = audio();
  auto c = a.clip(clip.path);
  if (!voice_) voice_ = std::make_shared<Voice>();
  a.mixer().setVolume(*voice_, volume_);
  a.mixer().play(voice_, std::move(c), startAt_, loop);
  startAt_ = 0;
}

void SoundSource::stop() {
  startAt_ = 0;
  if (voice_) audio().mixer().stop(*voice_);
}

bool SoundSource::isPlaying() const { return voice_ && audio().mixer().isPlaying(*voice_); }

float SoundSource::time() const {
  if (isPlaying()) return float(audio().mixer().position(*voice_));
  return startAt_;
}

void SoundSource::setTime(float seconds) {
  startAt_ = std::clamp(seconds, 0.0f, clipLength());
  if (isPlaying()) audio().mixer().seek(*voice_, startAt_);
}

void SoundSource::setVolume(float v) {
  volume_ = snapVolume(v);
  if (voice_) audio().mixer().setVolume(*voice_, volume_);
}

float SoundSource::clipLength() const {
  if (clip.path.empty()) return 0;
  return float(audio().clip(clip.path)->length());
}

void SoundSource::onEnable() {
  if (playOnAwake) play();
}

void SoundSource::onDisable() { stop(); }

}  // namespace eng
