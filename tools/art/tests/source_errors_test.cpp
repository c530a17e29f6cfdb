// Every broken source must stop the build with "file:line: what is wrong".
#include <gtest/gtest.h>

#include "test_support.h"

namespace art {
namespace {

using testing::buildError;

// `name` becomes the GoogleTest case name, so it must be unique and use only letters, digits or
// underscores. `message` is the whole expected error, with the test.art file name that the build
// helper assigns.
struct BadSource {
  const char* name;
  const char* text;
  const char* message;
};

class SourceErrors : public ::testing::TestWithParam<BadSource> {};

// buildError gives an empty string when the source builds, so a fault that goes unnoticed fails
// here against the non-empty message. The match is exact: rewording an error in the tool means
// changing its row below.
TEST_P(SourceErrors, NameTheFileAndLine) {
  EXPECT_EQ(buildError(GetParam().text), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SourceErrors,
    ::testing::Values(
        BadSource{"UnknownPaletteChar", "part a\nkk\nkQ\nend\n", "test.art:3: unknown palette char 'Q'"},
        BadSource{"RaggedRows", "part a\nkkk\nkk\nend\n",
                  "test.art:3: ragged rows: row is 2 wide, the first row 3"},
        BadSource{"UnknownDirective", "\n# fine\nsprite a 2x2\n", "test.art:3: unknown directive 'sprite'"},
        BadSource{"DuplicateOutput", "image Sprites/A 2x2 | fill k\nimage Sprites/A 4x4 | fill R\n",
                  "test.art:2: duplicate definition of 'Sprites/A' (first at test.art:1)"},
        BadSource{"MissingBase", "image Sprites/Dead from Sprites/Alive | grey\n",
                  "test.art:1: missing base sprite or part 'Sprites/Alive'"},
        BadSource{"MissingPiece", "image Sprites/A 8x8\n  fill k\n  put head 1,1\nend\n",
                  "test.art:3: missing base sprite or part 'head'"},
        BadSource{"UnknownCommand", "image Sprites/A 8x8\n  smudge k\nend\n", "test.art:2: unknown command 'smudge'"},
        BadSource{"LeftOverWord", "image Sprites/A 8x8 | fill k R\n", "test.art:1: unexpected 'R'"},
        BadSource{"UnknownLabel", "part p\nk\nend\nimage Sprites/A 8x8 | put p body.neck\n",
                  "test.art:4: unknown label 'body' (name a put with 'as')"},
        BadSource{"PartWithoutEnd", "part a\nkk\n", "test.art:1: part 'a' has no end"},
        BadSource{"MadeFromItself", "image Sprites/A from Sprites/B | grey\nimage Sprites/B from Sprites/A | grey\n",
                  "test.art:2: 'Sprites/A' is made from itself"},
        BadSource{"ClipFrameMissing", "clip Animations/X Walk fps=8 loop Sprites/X/Walk_001\n",
                  "test.art:1: clip frame 'Sprites/X/Walk_001' is not a sprite (names start with Sprites/)"},
        BadSource{"ClipFramesDiffer",
                  "image Sprites/X/A 8x8 | fill k\nimage Sprites/X/B 8x9 | fill k\n"
                  "clip Animations/X Walk fps=8 loop Sprites/X/A Sprites/X/B\n",
                  "test.art:3: clip 'Walk': frame 'Sprites/X/B' is 8x9, the first frame 8x8"},
        BadSource{"MacroParameterUnknown", "define m a\nimage Sprites/${b} 2x2 | fill k\nenddef\nuse m a=1\n",
                  "test.art:2: unknown macro parameter 'b' (expanded from test.art:4)"},
        BadSource{"MacroArgumentMissing", "define m a b\nenddef\nuse m a=1\n", "test.art:3: macro 'm' needs b="},
        BadSource{"MacroErrorNamesUse", "define m c\npart p\nk${c}\nend\nenddef\nuse m c=Q\n",
                  "test.art:3: unknown palette char 'Q' (expanded from test.art:6)"}),
    [](const ::testing::TestParamInfo<BadSource>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace art
