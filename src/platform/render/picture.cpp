/*
 * Derives picture names from resource paths, reads a PNG's size from its first bytes, and checks
 * picture references while data is loaded. Bad files are reported as DataError, bad field values
 * as FieldError.
 */
#include "platform/render/picture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

#include "platform/resources.h"
#include "platform/world.h"

namespace eng {

namespace {
constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// 8 + 4 + 4 + 4 + 4 bytes, which puts the chunk type at 12, the width at 16 and the height at 20.
constexpr size_t kIhdrEnd = 24;  // signature, chunk length, "IHDR", width, height
constexpr uint32_t kMaxPictureSide = 16384;

// Widened before shifting, so a high first byte cannot run into an int's sign. Bytes 0, 0, 1, 64
// give 256 + 64 = 320.
uint32_t bigEndian(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
}  // namespace

// Folders are cut first, so a dot in a folder name does not count. Only the last extension goes
// ("a/icon.v2.png" gives "icon.v2"), and a name whose only dot comes first is kept whole.
std::string pictureNameOf(std::string_view resourcePath) {
  size_t slash = resourcePath.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

void readPngSize(const std::string& file, const std::string& resourcePath, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(file, 0, "there is no picture '" + resourcePath + "'");
  std::array<unsigned char, kIhdrEnd> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  // The count is checked first: a file shorter than 24 bytes is refused as not a PNG.
  bool png = in.gcount() == static_cast<std::streamsize>(head.size()) &&
             std::equal(kPngSignature.begin(), kPngSignature.end(), head.begin()) &&
             std::string_view(reinterpret_cast<const char*>(head.data() + 12), 4) == "IHDR";
  if (!png) throw DataError(file, 0, "the picture '" + resourcePath + "' is not a PNG file");
  uint32_t w = bigEndian(head.data() + 16), h = bigEndian(head.data() + 20);
  if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide)
    throw DataError(file, 0, "the picture '" + resourcePath + "' has an impossible size");
  // Written only after every check, so a throw leaves the caller's values alone; the side limit
  // makes the casts to int lossless.
  width = static_cast<int>(w);
  height = static_cast<int>(h);
}

// Null means no picture. Without a world in the context the path is accepted unchecked, and on an
// error `v` keeps its old value.
void FieldCodec<PictureRef>::read(const nlohmann::json& j, PictureRef& v, LinkContext& ctx) {
  if (j.is_null()) {
    v.path.clear();
    return;
  }
  if (!j.is_string()) throw FieldError("expected a picture's resource path, got " + j.dump());
  std::string path = j.get<std::string>();
  if (ctx.world) {
    Resources& res = ctx.world->resources();
    bool found = false;
    try {
      found = res.exists(path, ".png");
    } catch (const DataError& e) {
      // Passed on as a FieldError, like the other faults of this field, with only the reason kept.
      throw FieldError(e.reason);
    }
    if (!found) throw FieldError("there is no picture '" + path + "' (" + res.filePath(path, ".png") + ")");
  }
  v.path = std::move(path);
}

}  // namespace eng
