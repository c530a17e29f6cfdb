#include "shared/utils.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

// Integers up to 2^53 stay exact as JSON numbers in any reader.
constexpr float kLargestPlainInteger = 9007199254740992.0F;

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
    return nullptr;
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
  if (!value.is_number()) {
    return std::nullopt;
  }
  const auto d = value.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return static_cast<float>(d);
}
