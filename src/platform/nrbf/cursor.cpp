/*
 * Decodes UTF-8 and builds the cursor's variable-length reads on it: length-prefixed strings and
 * single characters. decodeUtf8 reports bad input by returning nothing; the cursor methods turn
 * that into an error at the offset where the value began.
 */
#include "platform/nrbf/cursor.h"

namespace eng::nrbf {

namespace {

constexpr int kMaxLengthPrefixBytes = 5;
constexpr std::uint8_t kLengthMoreBit = 0x80;
constexpr std::uint8_t kLengthBits = 0x7F;
constexpr int kBitsPerLengthByte = 7;

}  // namespace

std::optional<CodePoint> decodeUtf8(std::span<const std::uint8_t> s) {
  if (s.empty()) {
    return std::nullopt;
  }
  const std::uint8_t lead = s[0];
  if (lead < 0x80) {
    return CodePoint{lead, 1};
  }
  struct Form {
    std::uint8_t mask;
    std::uint8_t pattern;
    std::size_t length;
    char32_t smallest;  // below it the form is overlong
  };
  constexpr std::array<Form, 3> kForms{{{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800},
                                        {0xF8, 0xF0, 4, 0x10000}}};
  const auto form = std::find_if(kForms.begin(), kForms.end(),
                                 [&](const Form& f) { return (lead & f.mask) == f.pattern; });
  if (form == kForms.end()) {
    return std::nullopt;
  }
  const std::size_t length = form->length;
  const char32_t smallest = form->smallest;
  // The inverted mask leaves the lead byte's payload: E2 82 AC starts with 2, then becomes 0x82
  // and finally 0x20AC.
  char32_t cp = lead & static_cast<std::uint8_t>(~form->mask);
  if (s.size() < length) {
    return std::nullopt;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((s[k] & 0xC0U) != 0x80U) {
      return std::nullopt;
    }
    cp = (cp << 6U) | (s[k] & 0x3FU);
  }
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  // C0 80 decodes to 0, below the 0x80 its two-byte form needs, and is refused.
  if (cp < smallest || cp > 0x10FFFF || surrogate) {
    return std::nullopt;
  }
  return CodePoint{cp, length};
}

bool isValidUtf8(std::span<const std::uint8_t> s) {
  while (!s.empty()) {
    const auto cp = decodeUtf8(s);
    if (!cp) {
      return false;
    }
    s = s.subspan(cp->length);
  }
  return true;
}

std::string Cursor::lengthPrefixed(std::size_t maxBytes, const char* what) {
  const std::size_t start = pos;
  std::uint32_t length = 0;
  for (int i = 0;; ++i) {
    const std::uint8_t b = byte(what);
    // The fifth byte supplies bits 28 to 30, so anything above 7 would set bit 31 or ask for a
    // sixth byte; this also bounds the loop.
    if (i == kMaxLengthPrefixBytes - 1 && b > 0x07) {
      fail(start, std::string("the length of ") + what + " is beyond 2^31 - 1");
    }
    // Low groups come first: AC 02 is 0x2C + (2 << 7) = 300.
    length |= static_cast<std::uint32_t>(b & kLengthBits) << (kBitsPerLengthByte * i);
    if ((b & kLengthMoreBit) == 0) {
      break;
    }
  }
  if (length > maxBytes) {
    fail(start, std::string(what) + " of " + std::to_string(length) +
                    " bytes is longer than the limit of " + std::to_string(maxBytes));
  }
  const auto s = take(length, what);
  if (!isValidUtf8(s)) {
    fail(start, std::string(what) + " is not valid UTF-8");
  }
  return {s.begin(), s.end()};
}

char32_t Cursor::utf8Char() {
  const std::size_t start = pos;
  const auto cp = decodeUtf8(rest());
  if (!cp) {
    fail(start, "a Char value is not one valid UTF-8 character");
  }
  pos += cp->length;
  return cp->value;
}

}  // namespace eng::nrbf
