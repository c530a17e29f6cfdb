/*
 * Wraps one stb_vorbis decoder that reads from memory: the constructor opens it, read() and seek()
 * move its single read position, and the destructor closes it.
 */
#include "platform/audio/vorbis.h"

#include <climits>
#include <stdexcept>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace eng {

VorbisStream::VorbisStream(const std::vector<unsigned char>& bytes) {
  // stb_vorbis takes the length as an int, so a larger size would be cut by the cast below.
  if (bytes.size() > size_t(INT_MAX)) throw std::runtime_error("the file is too large");
  int error = 0;
  vorbis_ = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &error, nullptr);
  if (!vorbis_) throw std::runtime_error("not an Ogg Vorbis stream (decoder error " + std::to_string(error) + ")");
  channels_ = stb_vorbis_get_info(vorbis_).channels;
}

VorbisStream::~VorbisStream() { stb_vorbis_close(vorbis_); }

VorbisInfo VorbisStream::info() const {
  stb_vorbis_info i = stb_vorbis_get_info(vorbis_);
  VorbisInfo out;
  out.sampleRate = int(i.sample_rate);
  out.channels = i.channels;
  out.frames = stb_vorbis_stream_length_in_samples(vorbis_);
  stb_vorbis_comment c = stb_vorbis_get_comment(vorbis_);
  for (int k = 0; k < c.comment_list_length; ++k) out.comments.emplace_back(c.comment_list[k]);
  return out;
}

int VorbisStream::read(float* out, int frames) {
  // The decoder is given room in floats but returns frames: 1024 stereo frames pass 2048 and
  // return at most 1024.
  return stb_vorbis_get_samples_float_interleaved(vorbis_, channels_, out, frames * channels_);
}

void VorbisStream::seek(int64_t frame) { stb_vorbis_seek(vorbis_, static_cast<unsigned>(frame)); }

}  // namespace eng
