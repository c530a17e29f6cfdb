/*
 * A coroutine steps through a text one whole UTF-8 character at a time; each either goes to the
 * label or changes the timing, and the pause in force carries on to the next.
 */
#include "scenes/end_typewriter.h"

#include <cstddef>

namespace {
constexpr float kPause = 0.08f;
constexpr float kFastPause = 0.02f;
constexpr float kSlowerPause = 0.05f;
constexpr float kHoldSeconds = 1.5f;
constexpr char kHold = '|';
constexpr char kFast = '[';
constexpr char kSlower = ']';

// Bytes of the UTF-8 character starting at `at`.
size_t characterLength(const std::string& text, size_t at) {
  size_t n = 1;
  while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
  return n;
}
}  // namespace

eng::Routine typeWithPauses(eng::Ref<eng::Label> label, std::string text) {
  float pause = kPause;
  for (size_t at = 0; at < text.size();) {
    char c = text[at];
    size_t length = characterLength(text, at);
    if (c == kHold) {
      co_await eng::wait(kHoldSeconds);
    } else if (c == kFast) {
      pause = kFastPause;
    } else if (c == kSlower) {
      pause = kSlowerPause;
    } else {
      // The label is looked up again for each character, because it may have gone during a wait.
      if (eng::Label* l = label.get()) l->text += text.substr(at, length);
      co_await eng::wait(pause);
    }
    at += length;
  }
}
