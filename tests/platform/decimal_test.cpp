/*
 * Checks exact decimal arithmetic, comparison, parsing and printing against fixed texts. Values
 * enter as text through one helper, which reports a text that fails to parse, and results are
 * mostly compared as text again, because equality ignores trailing zeros and would miss a wrong
 * scale (the number of digits after the point). Two tables drive the parameterized tests, one for
 * the operators and one for the short display form. The two round differently: arithmetic takes a
 * tie to the even digit, display takes it away from zero.
 */
#include "platform/decimal.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_names.h"

namespace {

using eng::Decimal;

// A text that does not parse is recorded as a failure and becomes 0, so the calling test runs on
// instead of ending in an exception.
Decimal dec(const char* text) {
  const auto d = Decimal::parse(text);
  EXPECT_TRUE(d.has_value()) << text;
  return d.value_or(Decimal{});
}

TEST(Decimal, CoinSumsAreExact) {
  EXPECT_EQ(dec("0.1") + dec("0.5"), dec("0.6"));
  EXPECT_EQ((dec("0.1") + dec("0.5")).toString(), "0.6");

  // Starts as 0 without decimals and takes on the scale of what is added, so ten coins of 0.1
  // print as "1.0". With binary doubles the same loop ends just below 1.
  Decimal purse;
  for (int i = 0; i < 10; ++i) {
    purse += dec("0.1");
  }
  EXPECT_EQ(purse, 1);
  EXPECT_EQ(purse.toString(), "1.0");
  EXPECT_EQ((dec("0.1") * 10).toString(), "1.0");
  // A product has the scales of both factors added, here 2 + 0, so the trailing zero of 7.80
  // stays.
  EXPECT_EQ((dec("2.60") * 3).toString(), "7.80");
  EXPECT_EQ((dec("12.5") - 5).toString(), "7.5");
}

TEST(Decimal, EqualityIgnoresScaleButTextKeepsIt) {
  EXPECT_EQ(dec("2.6"), dec("2.60"));
  // Identity compares the scale too: 2.6 has one decimal and 2.60 has two.
  EXPECT_FALSE(dec("2.6").isIdenticalTo(dec("2.60")));
  EXPECT_EQ(dec("2.60").toString(), "2.60");
  EXPECT_EQ(dec("-0.00"), 0);
  EXPECT_LT(dec("-0.1"), 0);
  EXPECT_LT(dec("4.99"), 5);
  EXPECT_GT(dec("5.01"), 5);
  // Both sides have the same 29 digits and differ only in scale. Writing the left one with one
  // decimal would take more than 96 bits, so the comparison must cope with values that cannot be
  // brought to a common scale within the type's range.
  EXPECT_LT(dec("-79228162514264337593543950335"), dec("-7922816251426433759354395033.5"));
  EXPECT_LT(dec("0.0000000000000000000000000001"), dec("0.000000000000000000000000001"));
}

// Expected values are what the .NET runtime (Mono 6.8) computes.
struct ArithmeticCase {
  const char* a;
  char op;
  const char* b;
  // Compared as text, so the number of decimals has to match as well as the value.
  const char* result;
};

class DecimalArithmetic : public testing::TestWithParam<ArithmeticCase> {};

TEST_P(DecimalArithmetic, MatchesDotNet) {
  const ArithmeticCase& c = GetParam();
  const Decimal a = dec(c.a);
  const Decimal b = dec(c.b);
  // Any op other than '+' and '-' multiplies, so a new operator in the table needs its own branch
  // here.
  const Decimal r = c.op == '+' ? a + b : c.op == '-' ? a - b : a * b;
  EXPECT_EQ(r.toString(), c.result) << c.a << ' ' << c.op << ' ' << c.b;
}

// The digits without the point may not exceed 79228162514264337593543950335, and at most 28 may be
// decimals. A result that does not fit loses decimals and is rounded once, ties to even. 8 +
// 0.1000000000000000000000000005 needs 29 digits starting with 81, which is too large, so the last
// 5 is dropped and the even 0 before it stays; with ...0015 the 1 goes up to 2. A zero result
// keeps its scale but has no minus sign: -0.5 * 0 gives "0.0".
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalArithmetic,
    testing::Values(
        ArithmeticCase{"2.60", '-', "0.60", "2.00"}, ArithmeticCase{"1.5", '-', "1.5", "0.0"},
        ArithmeticCase{"-1.5", '+', "1.5", "0.0"}, ArithmeticCase{"1.50", '-', "1.5", "0.00"},
        ArithmeticCase{"-0.5", '*', "0", "0.0"}, ArithmeticCase{"1.5", '*', "-2", "-3.0"},
        ArithmeticCase{"1.1", '*', "1.1", "1.21"},
        ArithmeticCase{"79228162514264337593543950335", '+', "0.4",
                       "79228162514264337593543950335"},
        ArithmeticCase{"7922816251426433759354395033.5", '+', "0.1", "7922816251426433759354395034"},
        ArithmeticCase{"7922816251426433759354395033.5", '+', "0.05", "7922816251426433759354395034"},
        ArithmeticCase{"0.1000000000000000000000000001", '+', "1", "1.1000000000000000000000000001"},
        ArithmeticCase{"0.1000000000000000000000000005", '+', "8", "8.100000000000000000000000000"},
        ArithmeticCase{"0.1000000000000000000000000015", '+', "8", "8.100000000000000000000000002"},
        ArithmeticCase{"79228162514264337593543950335", '+', "-79228162514264337593543950335", "0"},
        ArithmeticCase{"0.0000000000000000000000000001", '*', "0.5", "0.0000000000000000000000000000"},
        ArithmeticCase{"0.0000000000000000000000000001", '*', "1.5", "0.0000000000000000000000000002"},
        ArithmeticCase{"0.123456789012345678901234567", '*', "0.1", "0.0123456789012345678901234567"},
        ArithmeticCase{"7.9228162514264337593543950335", '*', "10", "79.228162514264337593543950335"},
        ArithmeticCase{"79228162514264337593543950335", '*', "0.5", "39614081257132168796771975168"},
        ArithmeticCase{"-79228162514264337593543950335", '*', "-1", "79228162514264337593543950335"}),
    [](const testing::TestParamInfo<ArithmeticCase>& p) {
      // GoogleTest needs a different name for each row, and several rows share their left operand,
      // so the operator and the right operand go in too.
      return testing_support::caseName(std::string(p.param.a) + "_" + p.param.op + "_" + p.param.b);
    });

// The range is tested after rounding: the table's maximum + 0.4 rounds back to the maximum and is
// accepted, while + 0.5 throws.
TEST(Decimal, OverflowThrowsAndNeverSaturates) {
  const Decimal max = Decimal::maxValue();
  EXPECT_THROW(max + 1, eng::DecimalOverflow);
  EXPECT_THROW(max + dec("0.5"), eng::DecimalOverflow);  // rounds to even: up, beyond range
  EXPECT_THROW(Decimal::minValue() - 1, eng::DecimalOverflow);
  EXPECT_THROW(max * 2, eng::DecimalOverflow);
}

TEST(Decimal, ExtremesRoundTripThroughText) {
  for (const char* text : {"79228162514264337593543950335", "-79228162514264337593543950335",
                           "0.0000000000000000000000000001", "-0.0000000000000000000000000001",
                           "7.9228162514264337593543950335", "0.00", "0", "2.60"}) {
    EXPECT_EQ(dec(text).toString(), text);
  }
  EXPECT_EQ(Decimal::maxValue().toString(), "79228162514264337593543950335");
  EXPECT_EQ(Decimal::minValue().toString(), "-79228162514264337593543950335");
  // The smallest 64-bit integer is written as a subtraction because its digits alone do not fit a
  // long long. Its magnitude does not fit either, so the conversion cannot simply negate it.
  EXPECT_EQ(Decimal(-9223372036854775807LL - 1).toString(), "-9223372036854775808");
}

// Parsing never rounds to make a text fit: 29 decimals are refused, not turned into 0, and so is a
// number one beyond either limit.
TEST(Decimal, RefusesTextThatIsNotDotNetDecimalText) {
  for (const char* text :
       {"", "-", "+1", " 1", "1 ", "1e3", "1E3", ".5", "5.", "1,000", "0x10", "1.2.3", "--1",
        "1-", "NaN", "Infinity", "79228162514264337593543950336", "-79228162514264337593543950336",
        "792281625142643375935439503350.0", "0.00000000000000000000000000001", "1.5\n"}) {
    std::string why;
    EXPECT_FALSE(Decimal::parse(text, &why).has_value()) << '[' << text << ']';
    EXPECT_FALSE(why.empty()) << text;
  }
  // Leading zeros go, trailing decimals stay, and zero loses its minus sign.
  EXPECT_EQ(dec("00012.50").toString(), "12.50");
  EXPECT_EQ(dec("-0").toString(), "0");
}

struct DisplayCase {
  const char* value;
  const char* shown;
};

class DecimalDisplay : public testing::TestWithParam<DisplayCase> {};

// "{0:0.#}" as the Mono runtime prints it.
TEST_P(DecimalDisplay, AtMostOneDecimalLikeDotNet) {
  EXPECT_EQ(dec(GetParam().value).toStringAtMostOneDecimal(), GetParam().shown) << GetParam().value;
}

// Ties go away from zero: 2.45 shows as 2.5, where ties to even would give 2.4. Rounding happens
// once, from the full value: 0.049999 shows as 0, though going through 0.05 first would give 0.1.
// A zero decimal left by rounding is dropped, so 9.96 becomes 10, and -0.04 shows as 0 without a
// sign.
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalDisplay,
    testing::Values(DisplayCase{"12", "12"}, DisplayCase{"12.5", "12.5"}, DisplayCase{"0", "0"},
                    DisplayCase{"-1.5", "-1.5"}, DisplayCase{"2.60", "2.6"},
                    DisplayCase{"1.0000", "1"}, DisplayCase{"0.05", "0.1"},
                    DisplayCase{"0.15", "0.2"}, DisplayCase{"0.25", "0.3"},
                    DisplayCase{"2.45", "2.5"}, DisplayCase{"-2.45", "-2.5"},
                    DisplayCase{"12.95", "13"}, DisplayCase{"9.96", "10"},
                    DisplayCase{"-9.96", "-10"}, DisplayCase{"0.049999", "0"},
                    DisplayCase{"-0.04", "0"}, DisplayCase{"-0.05", "-0.1"},
                    DisplayCase{"12.3456", "12.3"},
                    DisplayCase{"0.0000000000000000000000000001", "0"},
                    DisplayCase{"79228162514264337593543950335", "79228162514264337593543950335"},
                    DisplayCase{"-79228162514264337593543950335",
                                "-79228162514264337593543950335"}),
    [](const testing::TestParamInfo<DisplayCase>& p) { return "Value" + testing_support::caseName(p.param.value); });

}  // namespace
