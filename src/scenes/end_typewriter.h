// The story scenes' typewriter: types a text into a label character by character.
//
// After each shown character it pauses 0.08 s (every character counts, blanks and both
// characters of a line break included). Three control characters are never shown:
// "|" waits 1.5 s instead of a pause, "[" sets the pause to 0.02 s and "]" to 0.05 s for
// the rest of the text. Typing appends, so a label keeps what it showed before. The waits
// are game seconds. A character of several bytes (an accented letter of a name) is
// appended whole.
#pragma once

#include <string>

#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/ui/label.h"

eng::Routine typeWithPauses(eng::Ref<eng::Label> label, std::string text);
