/*
 * Types a text from a coroutine that measures its waits against one running due time. Type takes a
 * UTF-8 character at a time, and either runs the control it matches or passes its bytes to a sink,
 * which the into overloads build around a label handle.
 */
#include "scenes/story_typewriter.h"

#include "platform/render/world_text.h"
#include "platform/ui/label.h"
#include "platform/world.h"

namespace {
// A wait counts as over within this much of its due time, against float rounding.
constexpr double kDueSlack = 1e-6;

// The result points into `controls`, so it holds only while that vector lives unchanged; for a
// character listed twice, the first entry wins.
const StoryTypewriter::Control* controlFor(const std::vector<StoryTypewriter::Control>& controls, char c) {
  for (const auto& control : controls)
    if (control.character == c) return &control;
  return nullptr;
}

// Bytes of the UTF-8 character that starts at `at`.
size_t characterLength(std::string_view text, size_t at) {
  size_t n = 1;
  while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
  return n;
}

// Waits until the game clock reaches `due`; no wait when it has already passed.
eng::Routine waitUntil(eng::World& world, double due) {
  double left = due - world.time.time;
  if (left > kDueSlack) co_await eng::wait(static_cast<float>(left));
}
}  // namespace

StoryTypewriter::Sink StoryTypewriter::into(eng::Ref<eng::WorldText> label) {
  // The handle is captured and resolved again for each character, so a label removed during typing
  // gives false.
  return [label](std::string_view c) {
    eng::WorldText* text = label.get();
    if (!text) return false;
    text->text += c;
    return true;
  };
}

StoryTypewriter::Sink StoryTypewriter::into(eng::Ref<eng::Label> label) {
  return [label](std::string_view c) {
    eng::Label* text = label.get();
    if (!text) return false;
    text->text += c;
    return true;
  };
}

// text and controls are taken by value and so live in the coroutine across its waits; `world` is a
// reference and must outlive it.
eng::Routine StoryTypewriter::Type(eng::World& world, Sink sink, std::string text, std::vector<Control> controls,
                                   float startDelay) {
  double due = world.time.time + startDelay;
  co_await waitUntil(world, due);
  float pause = kPause;
  for (size_t at = 0; at < text.size();) {
    size_t length = characterLength(text, at);
    if (const Control* control = length == 1 ? controlFor(controls, text[at]) : nullptr) {
      if (control->action) control->action();
      due += control->wait;
      if (control->pause > 0) pause = control->pause;
    } else {
      if (!sink(std::string_view(text).substr(at, length))) co_return;
      // Added to the due time, not the current time: after a frame 0.05 s late, two pauses of 0.02
      // s are already over and typing catches up.
      due += pause;
    }
    at += length;
    co_await waitUntil(world, due);
  }
}

std::vector<StoryTypewriter::Control> StoryTypewriter::StoryControls() {
  return {{.character = '|', .wait = kStoryWait},
          {.character = '[', .pause = kFastPause},
          {.character = ']', .pause = kSlowerPause}};
}
