#include "shared/utils.h"

#include <array>
#include <charconv>
#include <cmath>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace {

// Integers up to 2^53 stay exact as JSON numbers in any reader.
constexpr float kLargestPlainInteger = 9007199254740992.0F;

// Doubles below this in magnitude round to a finite float (the largest float plus half
// of its last step, 2^103; the halfway point itself rounds to infinity).
constexpr double kFloatRoundingLimit =
    static_cast<double>(std::numeric_limits<float>::max()) + 10141204801825835211973625643008.0;

// JSON has no NaN or infinities: they are written as these texts. A NaN keeps its bits,
// so that a saved value comes back exactly: the two common ones by name, any other as
// "NaN(0x7fc00001)".
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kMinusInfinity = "-Infinity";
constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kMinusNaN = "-NaN";
constexpr std::uint32_t kNaNBits = 0x7fc00000;
constexpr std::uint32_t kMinusNaNBits = 0xffc00000;

std::string nonFiniteText(float value) {
  if (std::isinf(value)) return std::string(value > 0 ? kInfinity : kMinusInfinity);
  const auto bits = std::bit_cast<std::uint32_t>(value);
  if (bits == kNaNBits) return std::string(kNaN);
  if (bits == kMinusNaNBits) return std::string(kMinusNaN);
  std::array<char, 24> text{};
  std::snprintf(text.data(), text.size(), "NaN(0x%08x)", static_cast<unsigned>(bits));
  return text.data();
}

std::optional<float> nonFiniteFromText(std::string_view text) {
  if (text == kInfinity) return std::numeric_limits<float>::infinity();
  if (text == kMinusInfinity) return -std::numeric_limits<float>::infinity();
  if (text == kNaN) return std::bit_cast<float>(kNaNBits);
  if (text == kMinusNaN) return std::bit_cast<float>(kMinusNaNBits);
  constexpr std::string_view open = "NaN(0x";
  if (!text.starts_with(open) || !text.ends_with(')') || text.size() != open.size() + 9) return std::nullopt;
  std::uint32_t bits = 0;
  const char* first = text.data() + open.size();
  const char* last = text.data() + text.size() - 1;
  const auto [ptr, ec] = std::from_chars(first, last, bits, 16);
  const float value = std::bit_cast<float>(bits);
  if (ec != std::errc{} || ptr != last || !std::isnan(value)) return std::nullopt;
  return value;
}

}  // namespace

std::string Utils::Get2DigitNumber(int number) {
  std::string text = std::to_string(number);
  if (text.size() == 1) {
    text.insert(0, 1, '0');
  }
  return text;
}

nlohmann::ordered_json floatToJson(float value) {
  if (!std::isfinite(value)) {
    return nonFiniteText(value);
  }
  const bool negativeZero = value == 0 && std::signbit(value);
  if (std::trunc(value) == value && std::fabs(value) < kLargestPlainInteger && !negativeZero) {
    return static_cast<std::int64_t>(value);
  }
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size() - 1, value).ptr;
  *end = '\0';
  // The JSON reader goes through double; keep the short text only when the
  // double nearest to it still rounds to this float.
  const double shortest = std::strtod(text.data(), nullptr);
  if (static_cast<float>(shortest) == value) {
    return shortest;
  }
  return static_cast<double>(value);
}

std::optional<float> floatFromJson(const nlohmann::ordered_json& value) {
  if (value.is_string()) {
    return nonFiniteFromText(value.get_ref<const std::string&>());
  }
  if (!value.is_number()) {
    return std::nullopt;
  }
  const auto d = value.get<double>();
  if (!std::isfinite(d) || std::fabs(d) >= kFloatRoundingLimit) {
    return std::nullopt;
  }
  return static_cast<float>(d);
}
