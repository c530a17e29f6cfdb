// Sound clips: Ogg Vorbis files addressed by resource path ("Audio/Sfx/BubblePop" is
// <assets>/Audio/Sfx/BubblePop.ogg). A clip keeps the file's bytes (compressed; playback
// decodes as it goes, so sixteen music tracks cost their file sizes, not minutes of PCM)
// and what playback needs to know without decoding: rate, channels, length and the
// loop region.
//
// Loop region: a looping clip repeats [LOOPSTART, LOOPSTART + LOOPLENGTH) when the file
// carries both Vorbis comments (in samples, as the music build writes them and as
// SDL_mixer reads them), so a tune plays its lead-in once and then cycles on a bar line;
// otherwise the whole clip repeats.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/field_codec.h"

namespace eng {

struct LoopRegion {
  int64_t start = 0;  // first frame of the repeated part
  int64_t end = 0;    // one past its last frame
};

class SoundClip {
 public:
  // Reads and checks the file; throws DataError naming the resource path when the file is
  // missing or is not Ogg Vorbis.
  static std::shared_ptr<const SoundClip> load(const std::string& file, const std::string& resourcePath);

  const std::string& resourcePath() const { return resourcePath_; }
  const std::vector<unsigned char>& bytes() const { return bytes_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  int64_t frames() const { return frames_; }
  double length() const { return double(frames_) / sampleRate_; }
  // The part a looping source repeats (the whole clip unless the file's loop tags say less).
  const LoopRegion& loopRegion() const { return loop_; }

 private:
  std::string resourcePath_;
  std::vector<unsigned char> bytes_;
  int sampleRate_ = 0;
  int channels_ = 0;
  int64_t frames_ = 0;
  LoopRegion loop_;
};

// The loop region the tags describe for a clip of `frames` frames: the whole clip unless
// both tags are present, whole numbers and inside it.
LoopRegion loopRegionFromTags(const std::vector<std::string>& comments, int64_t frames);

// Where playback is after moving `frames` on from `position` (both in clip frames).
// A looping source wraps round its region; otherwise `ended` is set at the clip's end.
double advancePosition(double position, double frames, int64_t clipFrames, const LoopRegion& loop, bool looping,
                       bool& ended);

// A sound clip field in data: a resource path string. Read from data it is checked at
// once, so a scene naming a missing clip fails to load with the file and line of the field.
struct ClipPath {
  std::string path;  // empty: no clip
  constexpr bool operator==(const ClipPath&) const = default;
};

template <>
struct FieldCodec<ClipPath> {
  static void read(const nlohmann::json& j, ClipPath& v, LinkContext& ctx);
  static nlohmann::json write(const ClipPath& v) { return v.path.empty() ? nlohmann::json() : nlohmann::json(v.path); }
};

}  // namespace eng
