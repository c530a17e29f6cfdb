/*
 * Checks palette parsing from inline text: malformed lines must throw an ArtError whose message
 * matches exactly, including file and line, while good ones must give the right channels, indices
 * and nearest greys.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "palette.h"

namespace art {
namespace {

struct BadPalette {
  const char* text;
  const char* message;
};

class PaletteErrors : public ::testing::TestWithParam<BadPalette> {};

TEST_P(PaletteErrors, NameTheFileAndLine) {
  try {
    Palette::parse(GetParam().text, "pal.txt");
    // FAIL ends the test body, so a text that parses without an error is reported here.
    FAIL() << "no error for: " << GetParam().text;
  } catch (const ArtError& error) {
    EXPECT_STREQ(error.what(), GetParam().message);
  }
}

// The fault as its message words it: "pal.txt:2: colour '#00000' is not ..." -> "colour_00000_is_not_...".
std::string faultName(const ::testing::TestParamInfo<BadPalette>& info) {
  std::string text = info.param.message;
  // The inner find stops at the colon after the file name, so the outer one meets the ": " after
  // the line number; a later ": " inside the message is left alone.
  text = text.substr(text.find(": ", text.find(':') + 1) + 2);
  std::string name;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      // GoogleTest names allow only letters, digits and underscores, and must be unique within the
      // suite. A run of other characters becomes one underscore, and none is put in front: "'.' is
      // reserved" starts as "is_reserved".
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteErrors,
    ::testing::Values(
        BadPalette{"k outline #000000\nkk red #ff0000\n", "pal.txt:2: palette symbol 'kk' must be one character"},
        BadPalette{"# colours\nk outline #00000\n", "pal.txt:2: colour '#00000' is not #RRGGBB or #RRGGBBAA"},
        BadPalette{"k outline #00zz00\n", "pal.txt:1: colour '#00zz00' has a non-hex digit"},
        BadPalette{"k outline #000000\nk other #ffffff\n", "pal.txt:2: palette symbol 'k' is defined twice"},
        BadPalette{"k outline #000000\nw outline #ffffff\n", "pal.txt:2: palette name 'outline' is defined twice"},
        BadPalette{". clear #000000\n", "pal.txt:1: '.' is reserved and cannot be a palette colour"},
        BadPalette{"k outline\n", "pal.txt:1: palette line needs: <char> <name> #RRGGBB"},
        BadPalette{"k outline #000000 extra\n", "pal.txt:1: unexpected 'extra' after the colour"}),
    faultName);

TEST(Palette, ReadsColoursWithAndWithoutAlpha) {
  Palette palette = Palette::parse("k outline #102030\n~ glass #a0b0c080\n", "pal.txt");
  Origin here{"x", 1, {}};
  const Colour& solid = palette.entry(palette.index('k', here)).colour;
  const Colour& glass = palette.entry(palette.index('~', here)).colour;
  EXPECT_EQ(solid.r, 0x10);
  // Six hex digits carry no alpha, so the colour is fully opaque.
  EXPECT_EQ(solid.a, 0xff);
  EXPECT_EQ(glass.a, 0x80);
  EXPECT_EQ(palette.index('.', here), 0);
}

TEST(Palette, GreyOfAColourIsTheGreyOfNearestBrightness) {
  Palette palette = Palette::parse("1 dark #202020\n7 light #e0e0e0\nR red #ff0000\nY yellow #ffff60\n", "pal.txt");
  Origin here{"x", 1, {}};
  // Red is closer in brightness to 0x20 than to 0xe0, the pale yellow the reverse. Index 0, which
  // '.' stands for, has to stay 0.
  EXPECT_EQ(palette.greyOf(palette.index('R', here)), palette.index('1', here));
  EXPECT_EQ(palette.greyOf(palette.index('Y', here)), palette.index('7', here));
  EXPECT_EQ(palette.greyOf(0), 0);
}

}  // namespace
}  // namespace art
