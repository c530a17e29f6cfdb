/*
 * Mixes the playing voices into output samples, or in headless runs just moves their positions on.
 * play() resets a voice and lists it in playing_; renderFloat() runs mixVoice() on listed voices
 * that have a stream, which pulls clip frames through nextFrame(), which calls refill() when the
 * decoded block is used up. finish() marks a voice as ended and removeStopped() takes it off the
 * list after the loop. The private helpers take no lock themselves: their callers already hold
 * lock_.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/vorbis.h"

namespace eng {

namespace {
// Frames decoded at a time: small enough to keep one callback's work even, large enough
// that the decoder's per-call cost does not matter.
constexpr int kBlockFrames = 1024;
// A volume change (or a start) ramps over this many output frames (1.5 ms at 44.1 kHz)
// instead of jumping, which would click.
constexpr float kGainRampFrames = 64;

float clampUnit(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

Voice::Voice() = default;
Voice::~Voice() = default;

Mixer::Mixer(bool decodes, AudioFormat output) : decodes_(decodes), output_(output) {}

// Needs a clip. Times before 0 give frame 0 and times past the end give the last frame; 1.5 s at
// 44100 Hz is frame 66150.
int64_t Mixer::framesAt(const Voice& v, double seconds) const {
  double f = std::floor(std::max(0.0, seconds) * v.clip->sampleRate());
  return std::min<int64_t>(int64_t(f), v.clip->frames() - 1);
}

void Mixer::play(const std::shared_ptr<Voice>& v, std::shared_ptr<const SoundClip> clip, double startSeconds,
                 bool looping) {
  // The decoder is opened before taking the lock: it parses the clip's set-up headers.
  std::unique_ptr<VorbisStream> stream;
  // A voice replayed on the same clip keeps its decoder, which startStream() moves to the new
  // position.
  if (decodes_ && (!v->stream || v->clip != clip)) stream = std::make_unique<VorbisStream>(clip->bytes());
  std::lock_guard<std::mutex> g(lock_);
  // The old decoder reads the old clip's bytes, so it is replaced before the voice lets go of that
  // clip.
  if (stream) v->stream = std::move(stream);
  v->clip = std::move(clip);
  v->looping = looping;
  v->playing = true;
  v->fresh = true;
  v->position = double(framesAt(*v, startSeconds));
  if (decodes_) startStream(*v, int64_t(v->position));
  // A replayed voice may still be listed; a second entry would mix it twice.
  if (std::find(playing_.begin(), playing_.end(), v) == playing_.end()) playing_.push_back(v);
}

void Mixer::startStream(Voice& v, int64_t frame) {
  v.stream->seek(frame);
  v.blockStart = frame;
  // The empty block makes the next nextFrame() call refill() at `frame`; the zero gain below fades
  // the sound in from there.
  v.blockFrames = 0;
  v.blockNext = 0;
  v.prev[0] = v.prev[1] = v.cur[0] = v.cur[1] = 0;
  v.curIndex = frame;
  v.frac = 0;
  v.gain = 0;
}

void Mixer::stop(Voice& v) {
  std::lock_guard<std::mutex> g(lock_);
  finish(v);
  removeStopped();
}

void Mixer::finish(Voice& v) {
  v.playing = false;
  v.position = 0;
}

void Mixer::removeStopped() {
  playing_.erase(std::remove_if(playing_.begin(), playing_.end(), [](auto& v) { return !v->playing; }),
                 playing_.end());
}

bool Mixer::isPlaying(const Voice& v) const {
  std::lock_guard<std::mutex> g(lock_);
  return v.playing;
}

double Mixer::position(const Voice& v) const {
  std::lock_guard<std::mutex> g(lock_);
  if (!v.playing || !v.clip) return 0;
  return v.position / v.clip->sampleRate();
}

void Mixer::seek(Voice& v, double seconds) {
  std::lock_guard<std::mutex> g(lock_);
  if (!v.playing) return;
  v.position = double(framesAt(v, seconds));
  if (decodes_) startStream(v, int64_t(v.position));
}

void Mixer::setVolume(Voice& v, float volume) {
  std::lock_guard<std::mutex> g(lock_);
  v.volume = clampUnit(volume);
}

void Mixer::setLooping(Voice& v, bool looping) {
  std::lock_guard<std::mutex> g(lock_);
  v.looping = looping;
}

void Mixer::setMasterVolume(float volume) {
  std::lock_guard<std::mutex> g(lock_);
  master_ = clampUnit(volume);
}

float Mixer::masterVolume() const {
  std::lock_guard<std::mutex> g(lock_);
  return master_;
}

size_t Mixer::playingCount() const {
  std::lock_guard<std::mutex> g(lock_);
  return playing_.size();
}

void Mixer::advance(double seconds) {
  std::lock_guard<std::mutex> g(lock_);
  for (auto& v : playing_) {
    if (v->fresh) {
      v->fresh = false;
      continue;
    }
    const SoundClip& c = *v->clip;
    bool ended = false;
    v->position = advancePosition(v->position, seconds * c.sampleRate(), c.frames(), c.loopRegion(), v->looping, ended);
    if (ended) finish(*v);
  }
  removeStopped();
}

// --- decoding and mixing (device thread) ----------------------------------------------

bool Mixer::refill(Voice& v) {
  const SoundClip& c = *v.clip;
  const LoopRegion& loop = c.loopRegion();
  int64_t next = v.blockStart + v.blockFrames;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // A looping voice goes back to the loop's start on reaching its end (or, when it was
    // set beyond it, the clip's end).
    if (v.looping && (next == loop.end || next >= c.frames())) {
      v.stream->seek(loop.start);
      next = loop.start;
    }
    if (!v.looping && next >= c.frames()) return false;
    // A looping block stops at the loop's end so that the next one starts exactly there and the
    // equality test above holds: with loop.end 5000 and next 4096, 904 frames are read, not 1024.
    // A voice already past the loop's end plays on to the clip's end first.
    int64_t limit = v.looping && next < loop.end ? loop.end : c.frames();
    int want = int(std::min<int64_t>(kBlockFrames, limit - next));
    v.block.resize(size_t(kBlockFrames) * c.channels());
    int got = v.stream->read(v.block.data(), want);
    v.blockStart = next;
    v.blockFrames = got;
    v.blockNext = 0;
    if (got > 0) return true;
    // The stream ended before its stated length: treat that as the clip's end.
    if (!v.looping) return false;
    // Makes the second attempt wrap to the loop's start; if that yields nothing either, the voice
    // ends.
    next = c.frames();
  }
  return false;
}

bool Mixer::nextFrame(Voice& v) {
  if (v.blockNext == v.blockFrames && !refill(v)) return false;
  const int ch = v.clip->channels();
  const float* f = &v.block[size_t(v.blockNext) * ch];
  v.prev[0] = v.cur[0];
  v.prev[1] = v.cur[1];
  v.cur[0] = f[0];
  v.cur[1] = ch > 1 ? f[1] : f[0];
  v.curIndex = v.blockStart + v.blockNext;
  ++v.blockNext;
  return true;
}

bool Mixer::mixVoice(Voice& v, float* out, int frames) {
  // Clip frames per output frame: a 22050 Hz clip at 44100 Hz output steps by 0.5, so each clip
  // frame spans two output frames. A step above 1 can use up several clip frames at once.
  const double step = double(v.clip->sampleRate()) / output_.rate;
  const float target = v.volume * master_;
  const float ramp = 1.0f / kGainRampFrames;
  const int ch = output_.channels;
  for (int i = 0; i < frames; ++i) {
    v.frac += step;
    while (v.frac >= 1) {
      if (!nextFrame(v)) return false;
      v.frac -= 1;
    }
    // The slope is fixed at 1/64 per output frame, so going from 0 to 0.5 takes 32 frames; min and
    // max stop it at the target.
    if (v.gain < target) v.gain = std::min(target, v.gain + ramp);
    if (v.gain > target) v.gain = std::max(target, v.gain - ramp);
    float t = float(v.frac);
    float l = (v.prev[0] + (v.cur[0] - v.prev[0]) * t) * v.gain;
    float r = (v.prev[1] + (v.cur[1] - v.prev[1]) * t) * v.gain;
    float* o = out + size_t(i) * ch;
    if (ch == 1) {
      o[0] += 0.5f * (l + r);
    } else {
      o[0] += l;
      o[1] += r;
    }
  }
  v.position = double(v.curIndex) + v.frac;
  return true;
}

void Mixer::renderFloat(float* out, int frames) {
  std::fill(out, out + size_t(frames) * output_.channels, 0.0f);
  std::lock_guard<std::mutex> g(lock_);
  for (auto& v : playing_) {
    if (!v->stream) continue;
    v->fresh = false;
    if (!mixVoice(*v, out, frames)) finish(*v);
  }
  removeStopped();
}

void Mixer::render(int16_t* out, int frames) {
  size_t n = size_t(frames) * output_.channels;
  // Used outside the lock, so two render() calls must not overlap.
  if (scratch_.size() < n) scratch_.resize(n);
  renderFloat(scratch_.data(), frames);
  // Summed voices can exceed 1, which would not fit int16_t without the clamp; full scale is 32767
  // either way.
  for (size_t i = 0; i < n; ++i) out[i] = int16_t(std::lrint(std::clamp(scratch_[i], -1.0f, 1.0f) * 32767.0f));
}

}  // namespace eng
