/*
 * Loads a clip by reading the whole compressed file, opening it once for its rate, channels,
 * length and comments, and working out the loop region from those comments. advancePosition does
 * the arithmetic of playback on that region without touching samples, and the ClipPath codec
 * checks a path in scene data without loading the clip. Positions are in clip frames throughout. A
 * loop region excludes its end and is never empty for a loaded clip, which the wrap relies on.
 */
#include "platform/audio/clip.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/audio/vorbis.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace eng {

namespace {
// Bigger than any clip this game ships (a minute of stereo music is about 1 MB).
constexpr size_t kMaxClipBytes = 64u << 20;
constexpr std::string_view kLoopStartTag = "LOOPSTART";
constexpr std::string_view kLoopLengthTag = "LOOPLENGTH";

// Finds the first "KEY=number" comment with this key. Only the comment's letters are raised to
// upper case, so key must be upper case already. The first match decides: if its value is not a
// whole number the result is empty, and a later duplicate is not tried.
std::optional<int64_t> tagValue(const std::vector<std::string>& comments, std::string_view key) {
  for (const std::string& c : comments) {
    size_t eq = c.find('=');
    // Comparing lengths first also drops comments without '=', where find gives npos, and keeps
    // the loop below inside key.
    if (eq != key.size()) continue;
    bool same = true;
    for (size_t i = 0; i < eq && same; ++i)
      same = std::toupper(static_cast<unsigned char>(c[i])) == key[i];
    if (!same) continue;
    int64_t v = 0;
    const char* first = c.data() + eq + 1;
    const char* last = c.data() + c.size();
    auto [end, err] = std::from_chars(first, last, v);
    if (err != std::errc() || end != last) return std::nullopt;
    return v;
  }
  return std::nullopt;
}

std::vector<unsigned char> readClipFile(const std::string& file, const std::string& resourcePath) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw DataError(file, 0, "there is no sound clip '" + resourcePath + "'");
  auto size = std::filesystem::file_size(file, ec);
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (ec || size > kMaxClipBytes) throw DataError(file, 0, "the sound clip '" + resourcePath + "' is too large");
  // In one read: a byte at a time took most of a music clip's load.
  std::vector<unsigned char> bytes(size);
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
  if (!in || in.gcount() != std::streamsize(size))
    throw DataError(file, 0, "cannot read the sound clip '" + resourcePath + "'");
  return bytes;
}
}  // namespace

LoopRegion loopRegionFromTags(const std::vector<std::string>& comments, int64_t frames) {
  LoopRegion whole{0, frames};
  auto start = tagValue(comments, kLoopStartTag);
  auto length = tagValue(comments, kLoopLengthTag);
  // With 1000 frames, start 200 and length 800 give [200, 1000), while length 801 would end past
  // the clip and falls back to the whole. A zero length is refused because advancePosition divides
  // by the span.
  if (!start || !length || *start < 0 || *length <= 0 || *start + *length > frames) return whole;
  return {*start, *start + *length};
}

double advancePosition(double position, double frames, int64_t clipFrames, const LoopRegion& loop, bool looping,
                       bool& ended) {
  ended = false;
  double next = position + frames;
  if (!looping) {
    // Landing exactly on clipFrames is already the end, and the position goes back to 0.
    if (next >= double(clipFrames)) ended = true;
    return ended ? 0 : next;
  }
  // A position set beyond the loop's end plays out to the clip's end before wrapping.
  double wrapAt = position <= double(loop.end) ? double(loop.end) : double(clipFrames);
  if (next < wrapAt) return next;
  double span = double(loop.end - loop.start);
  // With loop [200, 1000), 990 plus 30 is 1020, 20 past the wrap, so playback is at 220. fmod
  // covers steps longer than the loop: 2650 is 1650 past, which leaves 50 and gives 250.
  return double(loop.start) + std::fmod(next - wrapAt, span);
}

std::shared_ptr<const SoundClip> SoundClip::load(const std::string& file, const std::string& resourcePath) {
  auto clip = std::make_shared<SoundClip>();
  clip->resourcePath_ = resourcePath;
  clip->bytes_ = readClipFile(file, resourcePath);
  VorbisInfo info;
  try {
    info = VorbisStream(clip->bytes_).info();
  } catch (const std::runtime_error& e) {
    throw DataError(file, 0, "the sound clip '" + resourcePath + "' is " + e.what());
  }
  // length() divides by the sample rate, and a clip without frames would have an empty loop
  // region, so neither may get past here.
  if (info.frames <= 0 || info.sampleRate <= 0 || info.channels <= 0)
    throw DataError(file, 0, "the sound clip '" + resourcePath + "' holds no sound");
  clip->sampleRate_ = info.sampleRate;
  clip->channels_ = info.channels;
  clip->frames_ = info.frames;
  clip->loop_ = loopRegionFromTags(info.comments, info.frames);
  return clip;
}

void FieldCodec<ClipPath>::read(const nlohmann::json& j, ClipPath& v, LinkContext& ctx) {
  if (j.is_null()) {
    v.path.clear();
    return;
  }
  if (!j.is_string()) throw FieldError("expected the resource path of a sound clip, got " + j.dump());
  std::string path = j.get<std::string>();
  // An empty path means no clip, and without a world there are no resources to look in, so both
  // are accepted unchecked.
  if (!path.empty() && ctx.world) {
    bool found = false;
    try {
      found = ctx.world->resources().exists(path, ".ogg");
    } catch (const DataError& e) {
      throw FieldError(e.reason);
    }
    if (!found) throw FieldError("there is no sound clip '" + path + "' (" + ctx.world->resources().filePath(path, ".ogg") + ")");
  }
  // Assigned only after the checks, so a refused path leaves the old value in place.
  v.path = std::move(path);
}

}  // namespace eng
