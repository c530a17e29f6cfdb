#include "platform/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/log.h"
#include "platform/resources.h"

namespace eng {

namespace {
constexpr const char* kClipExtension = ".ogg";
}

Audio::Audio(World& world) : world_(world) {
  if (!world.headless()) deviceOpen_ = openDevice();
  mixer_ = std::make_unique<Mixer>(deviceOpen_, AudioFormat{kOutputRate, kOutputChannels});
  if (deviceOpen_) Mix_HookMusic(&Audio::deviceCallback, this);
}

Audio::~Audio() {
  if (audioStarted_ && !deviceOpen_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (!deviceOpen_) return;
  // Unhooking takes SDL_mixer's lock, so the callback is not running once it returns.
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::openDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logError(std::string("sound is off: no audio (") + SDL_GetError() + ")");
    return false;
  }
  // No format changes allowed: SDL converts if the hardware wants another, so the mixer
  // always writes 16-bit stereo at 44.1 kHz.
  if (Mix_OpenAudioDevice(kOutputRate, AUDIO_S16SYS, kOutputChannels, kDeviceBufferFrames, nullptr, 0) != 0) {
    logError(std::string("sound is off: the audio device does not open (") + Mix_GetError() + ")");
    // Shutting SDL's audio down can stall up to a tenth of a second; at start-up that
    // would hold up the first frame, so it waits for the game's end.
    audioStarted_ = true;
    return false;
  }
  return true;
}

void Audio::deviceCallback(void* self, unsigned char* stream, int bytes) {
  auto* audio = static_cast<Audio*>(self);
  int frames = bytes / int(sizeof(int16_t) * kOutputChannels);
  audio->mixer_->render(reinterpret_cast<int16_t*>(stream), frames);
}

std::shared_ptr<const SoundClip> Audio::clip(const std::string& resourcePath) {
  auto it = clips_.find(resourcePath);
  if (it != clips_.end()) return it->second;
  std::string file = world_.resources().filePath(resourcePath, kClipExtension);
  auto c = SoundClip::load(file, resourcePath);
  clips_.emplace(resourcePath, c);
  return c;
}

void Audio::animate(World& w) {
  if (!deviceOpen_) mixer_->advance(w.time.unscaledDeltaTime);
}

bool Audio::canWait(World& w, const std::string& resourcePath) {
  return !clips_.count(resourcePath) && !notSounds_.count(resourcePath) && w.resources().exists(resourcePath, kClipExtension);
}

bool Audio::preload(World& w, const std::string& resourcePath) {
  if (clips_.count(resourcePath)) return true;
  if (notSounds_.count(resourcePath)) return false;
  // A picture read before is no sound: a scene's load asks so for each of its pictures.
  if (w.resources().foundAsAnother(resourcePath, kClipExtension) || !w.resources().exists(resourcePath, kClipExtension)) {
    notSounds_.insert(resourcePath);  // a picture: every load of its scene asks again
    return false;
  }
  clip(resourcePath);
  return true;
}

}  // namespace eng
