#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

__extension__ using Uint128 = unsigned __int128;

// Thrown when a result lies beyond the 96-bit range even at scale 0; the
// operands are left unchanged.
class DecimalOverflow : public std::overflow_error {
 public:
  using std::overflow_error::overflow_error;
};

// An exact base-10 number with the range and rules of the .NET decimal type:
// a 96-bit unsigned mantissa, a sign and a scale of 0 to 28 fraction digits.
// The scale is part of the value's text ("2.60" stays "2.60") but not of its
// value (2.6 == 2.60). Sums and products keep the larger/combined scale; when
// that does not fit, fraction digits are dropped with round-half-to-even, and
// only a result that does not fit at scale 0 throws DecimalOverflow.
// Zero is never negative.
class Decimal {
 public:
  static constexpr int kMaxScale = 28;
  static constexpr Uint128 kMaxMantissa = (Uint128{1} << 96) - 1;

  constexpr Decimal() = default;

  // Implicit like the integer conversions of .NET, so prices can be written
  // as `TotalCoins - 5`.
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  constexpr Decimal(T value)  // NOLINT(google-explicit-constructor)
      : magnitude(magnitudeOf(value)), negative(isBelowZero(value)) {}

  // Reads the invariant text .NET prints: an optional '-', one or more
  // digits, optionally '.' and 1 to 28 digits. No sign '+', spaces, exponents
  // or group separators. Returns nothing for other text or a value beyond
  // the 96-bit mantissa; `why` (when given) receives the reason.
  static std::optional<Decimal> parse(std::string_view text, std::string* why = nullptr);

  // Builds a value from its parts; throws std::invalid_argument when the
  // mantissa exceeds 96 bits or the scale exceeds 28.
  static Decimal fromParts(Uint128 mantissa, int scale, bool negative);

  static Decimal maxValue() { return fromParts(kMaxMantissa, 0, false); }
  static Decimal minValue() { return fromParts(kMaxMantissa, 0, true); }

  Uint128 mantissa() const { return magnitude; }
  int scale() const { return fractionDigits; }
  bool isNegative() const { return negative; }
  bool isZero() const { return magnitude == 0; }

  // The text of .NET's decimal.ToString(CultureInfo.InvariantCulture): every
  // fraction digit of the scale, "-" for negative values ("-0.50", "0.00").
  std::string toString() const;

  // The text of .NET's "{0:0.#}" format: rounded to at most one fraction
  // digit, half away from zero, no trailing ".0" ("12", "12.5", "-1.5").
  // A negative value that rounds to zero prints "0", as the Mono runtime does.
  std::string toStringAtMostOneDecimal() const;

  // Same mantissa, scale and sign: 2.6 and 2.60 are equal but not identical.
  bool isIdenticalTo(const Decimal& other) const {
    return magnitude == other.magnitude && fractionDigits == other.fractionDigits &&
           negative == other.negative;
  }

  Decimal operator-() const;
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
  Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
  Decimal& operator*=(const Decimal& other) { return *this = *this * other; }

  friend bool operator==(const Decimal& a, const Decimal& b);
  friend std::weak_ordering operator<=>(const Decimal& a, const Decimal& b);

 private:
  template <std::integral T>
  static constexpr bool isBelowZero(T value) {
    if constexpr (std::is_signed_v<T>) {
      return value < 0;
    } else {
      return false;
    }
  }
  // Through two's complement, so that the most negative integer works too.
  template <std::integral T>
  static constexpr Uint128 magnitudeOf(T value) {
    return isBelowZero(value) ? Uint128{0} - Uint128(static_cast<std::int64_t>(value))
                              : Uint128(value);
  }

  Uint128 magnitude = 0;
  std::uint8_t fractionDigits = 0;
  bool negative = false;
};

}  // namespace eng
