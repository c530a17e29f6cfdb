/*
 * Decimal arithmetic on a 96-bit magnitude, a count of fraction digits and a sign. Operators widen
 * the magnitudes to 256 bits, bring them to a common scale where needed, compute exactly, and pass
 * the result to roundIntoRange(), which brings it back to 96 bits and 28 digits or throws. Results
 * are built by fromParts(), which checks the ranges and keeps zero from being negative. Text goes
 * through parse() and the two toString functions without floating point.
 */
#include "platform/decimal.h"

#include <algorithm>
#include <array>

namespace eng {

namespace {

// Unsigned integer of 256 bits, little-endian limbs. Aligning a 96-bit
// mantissa to a scale 28 digits larger, or multiplying two mantissas, needs
// up to 192 bits before the result is rounded back into 96.
struct Wide {
  std::array<std::uint64_t, 4> limb{};

  static Wide from(Uint128 v) {
    Wide w;
    w.limb[0] = static_cast<std::uint64_t>(v);
    w.limb[1] = static_cast<std::uint64_t>(v >> 64);
    return w;
  }

  // True when bits 96 and up are all zero: the two upper limbs and the upper half of limb 1.
  bool fitsMantissa() const { return limb[3] == 0 && limb[2] == 0 && (limb[1] >> 32) == 0; }
  Uint128 low128() const { return (Uint128(limb[1]) << 64) | limb[0]; }
  bool isOdd() const { return (limb[0] & 1U) != 0; }

  // The largest limb product plus carry still fits 128 bits. A carry out of the top limb is
  // dropped, so callers must keep the result within 256 bits.
  void mulSmall(std::uint64_t factor) {
    Uint128 carry = 0;
    for (auto& l : limb) {
      const Uint128 product = Uint128(l) * factor + carry;
      l = static_cast<std::uint64_t>(product);
      carry = product >> 64;
    }
  }

  // Returns the remainder.
  std::uint64_t divSmall(std::uint64_t divisor) {
    // Long division from the top limb. `rest` stays below the divisor, so each partial quotient
    // fits 64 bits. The divisor must not be 0.
    Uint128 rest = 0;
    for (int i = 3; i >= 0; --i) {
      const Uint128 part = (rest << 64) | limb[static_cast<std::size_t>(i)];
      limb[static_cast<std::size_t>(i)] = static_cast<std::uint64_t>(part / divisor);
      rest = part % divisor;
    }
    return static_cast<std::uint64_t>(rest);
  }

  void add(const Wide& other) {
    Uint128 carry = 0;
    for (std::size_t i = 0; i < limb.size(); ++i) {
      const Uint128 sum = Uint128(limb[i]) + other.limb[i] + carry;
      limb[i] = static_cast<std::uint64_t>(sum);
      carry = sum >> 64;
    }
  }

  // Requires *this >= other.
  void sub(const Wide& other) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < limb.size(); ++i) {
      const std::uint64_t a = limb[i];
      const std::uint64_t b = other.limb[i];
      limb[i] = a - b - borrow;
      // On equal limbs a borrow from below still has to pass on, because a - b - 1 wraps around.
      borrow = (a < b || (a == b && borrow != 0)) ? 1 : 0;
    }
  }

  friend std::strong_ordering operator<=>(const Wide& a, const Wide& b) {
    for (int i = 3; i >= 0; --i) {
      const auto idx = static_cast<std::size_t>(i);
      if (a.limb[idx] != b.limb[idx]) {
        return a.limb[idx] <=> b.limb[idx];
      }
    }
    return std::strong_ordering::equal;
  }
};

constexpr std::uint64_t kTen = 10;
constexpr std::uint64_t kMaxPow10InLimb = 10'000'000'000'000'000'000ULL;  // 10^19
constexpr int kDigitsInLimbPow = 19;

// Multiplies by 10^digits in as few steps as a 64-bit factor allows: 28 digits take one step of
// 10^19 and nine of 10.
Wide scaledUp(Uint128 mantissa, int digits) {
  Wide w = Wide::from(mantissa);
  for (; digits >= kDigitsInLimbPow; digits -= kDigitsInLimbPow) {
    w.mulSmall(kMaxPow10InLimb);
  }
  for (; digits > 0; --digits) {
    w.mulSmall(kTen);
  }
  return w;
}

// Both magnitudes at the larger of the two scales.
struct Aligned {
  Wide a;
  Wide b;
  int scale;
};

// 1.5 (15, scale 1) and 0.25 (25, scale 2) become 150 and 25 at scale 2. Signs are left to the
// caller.
Aligned align(Uint128 ma, int sa, Uint128 mb, int sb) {
  const int scale = std::max(sa, sb);
  return {scaledUp(ma, scale - sa), scaledUp(mb, scale - sb), scale};
}

// Drops fraction digits until the value fits 96 bits and 28 digits, rounding
// half to even over all dropped digits, as the .NET runtime does.
Decimal roundIntoRange(Wide value, int scale, bool negative) {
  // The latest digit dropped, and whether any digit dropped before it was nonzero; together they
  // tell an exact half from more than half.
  std::uint64_t lastDropped = 0;
  bool anyBelow = false;
  while (scale > Decimal::kMaxScale || !value.fitsMantissa()) {
    // No fraction digits are left to give up, so the whole part itself is too large.
    if (scale == 0) {
      throw DecimalOverflow("decimal result is beyond the range of 96 bits");
    }
    anyBelow = anyBelow || lastDropped != 0;
    lastDropped = value.divSmall(kTen);
    --scale;
    constexpr std::uint64_t kHalf = 5;
    // Rounds just once, at the last digit dropped, since rounding at each step could turn 0.49
    // into 0.5 and then into 1. At scale 29, 25 becomes 2 and 35 becomes 4; at scale 30, 251 drops
    // the 1, then the 5, and becomes 3.
    const bool atEnd = scale <= Decimal::kMaxScale && value.fitsMantissa();
    if (atEnd &&
        (lastDropped > kHalf || (lastDropped == kHalf && (anyBelow || value.isOdd())))) {
      value.add(Wide::from(1));
      // Rounding up may carry past 96 bits; the loop then drops one more digit.
      anyBelow = true;
    }
  }
  return Decimal::fromParts(value.low128(), scale, negative && value.low128() != 0);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string mantissaDigits(Uint128 m) {
  std::string digits;
  // Runs at least once, so zero gives "0" and not an empty string.
  do {
    digits.push_back(static_cast<char>('0' + static_cast<int>(m % kTen)));
    m /= kTen;
  } while (m != 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

// Fits 128 bits up to n = 38; the caller here needs at most 27.
Uint128 pow10(int n) {
  Uint128 p = 1;
  for (int i = 0; i < n; ++i) {
    p *= kTen;
  }
  return p;
}

void refuse(std::string* why, const char* reason) {
  if (why != nullptr) {
    *why = reason;
  }
}

}  // namespace

Decimal Decimal::fromParts(Uint128 mantissa, int scale, bool negative) {
  if (mantissa > kMaxMantissa || scale < 0 || scale > kMaxScale) {
    throw std::invalid_argument("decimal parts out of range");
  }
  Decimal d;
  d.magnitude = mantissa;
  d.fractionDigits = static_cast<std::uint8_t>(scale);
  d.negative = negative && mantissa != 0;
  return d;
}

std::optional<Decimal> Decimal::parse(std::string_view text, std::string* why) {
  std::size_t i = 0;
  const bool minus = !text.empty() && text[0] == '-';
  i += minus ? 1 : 0;
  Uint128 mantissa = 0;
  int scale = 0;
  bool inFraction = false;
  std::size_t digitsInPart = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    // A point needs a digit before it, and resetting the count demands one after it too: ".5",
    // "5." and "1.2.3" are all refused.
    if (c == '.' && !inFraction && digitsInPart > 0) {
      inFraction = true;
      digitsInPart = 0;
      continue;
    }
    if (!isDigit(c)) {
      refuse(why, "not a decimal number: only an optional '-', digits and one '.' are allowed");
      return std::nullopt;
    }
    // Trailing zeros count as fraction digits and are kept: "1.50" has scale 2.
    if (inFraction && ++scale > kMaxScale) {
      refuse(why, "more than 28 fraction digits");
      return std::nullopt;
    }
    // Cannot overflow 128 bits, because the check below stops the loop as soon as the value passes
    // 96 bits.
    mantissa = mantissa * kTen + static_cast<unsigned>(c - '0');
    ++digitsInPart;
    if (mantissa > kMaxMantissa) {
      refuse(why, "decimal number beyond the range of 96 bits");
      return std::nullopt;
    }
  }
  if (digitsInPart == 0) {
    refuse(why, "not a decimal number: digits missing");
    return std::nullopt;
  }
  return fromParts(mantissa, scale, minus);
}

std::string Decimal::toString() const {
  std::string digits = mantissaDigits(magnitude);
  // Pads so that one digit stands before the point: 5 with 3 fraction digits becomes "0005", then
  // "0.005".
  if (digits.size() <= fractionDigits) {
    digits.insert(0, fractionDigits - digits.size() + 1, '0');
  }
  if (fractionDigits > 0) {
    digits.insert(digits.size() - fractionDigits, 1, '.');
  }
  return negative ? "-" + digits : digits;
}

// Rounds halves away from zero, unlike the arithmetic above: 1.25 gives 12 tenths and rest 5 of
// 10, so "1.3". A zero tenth is left out, so 0.96 gives "1", and -0.04 gives "0" without a sign.
std::string Decimal::toStringAtMostOneDecimal() const {
  Uint128 tenths = 0;
  if (fractionDigits == 0) {
    tenths = magnitude * kTen;  // below 2^100: no overflow
  } else {
    const Uint128 divisor = pow10(fractionDigits - 1);
    tenths = magnitude / divisor;
    const Uint128 rest = magnitude % divisor;
    if (rest * 2 >= divisor) {
      ++tenths;
    }
  }
  std::string text = mantissaDigits(tenths / kTen);
  const auto tenth = static_cast<int>(tenths % kTen);
  if (tenth != 0) {
    text += '.';
    text += static_cast<char>('0' + tenth);
  }
  return (negative && tenths != 0) ? "-" + text : text;
}

Decimal Decimal::operator-() const {
  Decimal d = *this;
  d.negative = !negative && magnitude != 0;
  return d;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  Aligned al = align(a.magnitude, a.fractionDigits, b.magnitude, b.fractionDigits);
  if (a.negative == b.negative) {
    al.a.add(al.b);
    return roundIntoRange(al.a, al.scale, a.negative);
  }
  // With unlike signs the smaller magnitude is taken from the larger, as sub() requires, and the
  // larger one's sign wins: 1.5 + -0.25 is 150 - 25 = 125 at scale 2.
  if (al.a >= al.b) {
    al.a.sub(al.b);
    return roundIntoRange(al.a, al.scale, a.negative);
  }
  al.b.sub(al.a);
  return roundIntoRange(al.b, al.scale, b.negative);
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal operator*(const Decimal& a, const Decimal& b) {
  // With b = high * 2^64 + low: a * b = a * low + (a * high) << 64.
  Wide product = Wide::from(a.magnitude);
  product.mulSmall(static_cast<std::uint64_t>(b.magnitude));
  Wide high = Wide::from(a.magnitude);
  high.mulSmall(static_cast<std::uint64_t>(b.magnitude >> 64));
  // Shifts up by one limb, which is 64 bits. The limb that falls off is zero, as 96 bits times 32
  // bits fit in 128.
  high.limb = {0, high.limb[0], high.limb[1], high.limb[2]};
  product.add(high);
  // The scales add up to as much as 56, so this may round even when the product is small.
  return roundIntoRange(product, a.fractionDigits + b.fractionDigits, a.negative != b.negative);
}

bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

// Compares by value, so 1.0 and 1.00 are equivalent although they print differently; hence the
// weak ordering.
std::weak_ordering operator<=>(const Decimal& a, const Decimal& b) {
  if (a.isZero() && b.isZero()) {
    return std::weak_ordering::equivalent;
  }
  if (a.negative != b.negative) {
    return a.negative ? std::weak_ordering::less : std::weak_ordering::greater;
  }
  const Aligned al = align(a.magnitude, a.fractionDigits, b.magnitude, b.fractionDigits);
  const std::strong_ordering byMagnitude = al.a <=> al.b;
  if (byMagnitude == 0) {
    return std::weak_ordering::equivalent;
  }
  const bool aLarger = byMagnitude > 0;
  // Between negatives the larger magnitude is the lesser value: for -2 and -1 both flags are true,
  // which gives less.
  return (aLarger != a.negative) ? std::weak_ordering::greater : std::weak_ordering::less;
}

}  // namespace eng
