// Ogg Vorbis decoding over a clip's bytes in memory (stb_vorbis). One stream per playing
// voice; a stream is not shared between threads without the mixer's lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct stb_vorbis;

namespace eng {

struct VorbisInfo {
  int sampleRate = 0;
  int channels = 0;
  int64_t frames = 0;
  std::vector<std::string> comments;  // "KEY=value"
};

class VorbisStream {
 public:
  // Opens the stream; throws std::runtime_error with stb_vorbis's error code on bad data.
  // The bytes must outlive the stream.
  explicit VorbisStream(const std::vector<unsigned char>& bytes);
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  VorbisInfo info() const;
  // Decodes up to `frames` frames, interleaved by the stream's channels; returns the
  // number decoded, 0 at the end.
  int read(float* out, int frames);
  // The next read starts at this frame (sample exact).
  void seek(int64_t frame);

 private:
  stb_vorbis* vorbis_ = nullptr;
  int channels_ = 0;
};

}  // namespace eng
