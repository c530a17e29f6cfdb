#pragma once

// Bounded reading of the format's basic values: little-endian numbers,
// length-prefixed UTF-8 strings and single UTF-8 characters. Running past the
// end of the input, or a malformed value, throws FormatError at its offset.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "platform/nrbf/format.h"

namespace eng::nrbf {

struct CodePoint {
  char32_t value = 0;
  std::size_t length = 0;
};

// One UTF-8 sequence at the start of `s`; nothing for overlong forms,
// surrogates and values beyond U+10FFFF.
std::optional<CodePoint> decodeUtf8(std::span<const std::uint8_t> s);
bool isValidUtf8(std::span<const std::uint8_t> s);

// Bounded little-endian reads over the input; running past the end throws.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : data(bytes) {}

  std::size_t position() const { return pos; }
  bool atEnd() const { return pos == data.size(); }
  std::size_t remaining() const { return data.size() - pos; }
  std::span<const std::uint8_t> rest() const { return data.subspan(pos); }

  [[noreturn]] static void fail(std::size_t at, const std::string& why) { throw FormatError(at, why); }

  std::span<const std::uint8_t> take(std::size_t n, const char* what) {
    if (n > remaining()) {
      fail(pos, std::string("the stream ends inside ") + what);
    }
    const auto s = data.subspan(pos, n);
    pos += n;
    return s;
  }

  template <class T>
  T little(const char* what) {
    const auto s = take(sizeof(T), what);
    std::array<std::uint8_t, sizeof(T)> raw{};
    std::copy(s.begin(), s.end(), raw.begin());
    if constexpr (std::endian::native == std::endian::big) {
      std::reverse(raw.begin(), raw.end());
    }
    T value;
    std::memcpy(&value, raw.data(), sizeof(T));
    return value;
  }

  std::uint8_t byte(const char* what) { return take(1, what)[0]; }
  std::int32_t int32(const char* what) { return little<std::int32_t>(what); }

  std::string lengthPrefixed(std::size_t maxBytes, const char* what);
  char32_t utf8Char();

 private:
  std::span<const std::uint8_t> data;
  std::size_t pos = 0;
};

}  // namespace eng::nrbf
