// The typewriter of the story scenes (the intro, the end and the credits): a text typed
// into a label one character at a time, with control characters that are never shown
// and change the pace, wait or run an action.
//
// Every character costs time, spaces and both characters of a line break ("\r\n")
// included: an ordinary character is appended and then the pause runs. A character of
// several bytes (an accented letter) is appended whole. The pauses are
// kept on the game clock from the moment typing starts, so a pause shorter than a frame
// (0.02 s at 60 frames a second) still types at its pace: a frame may then show two
// characters at once. A control character runs its action, then its wait in place of
// a pause, then switches the pace for every character that follows.
//
//   startRoutine(StoryTypewriter::Type(world(), StoryTypewriter::into(tmText1), text,
//                                      StoryTypewriter::StoryControls()));
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/routine.h"

namespace eng {
class Label;
class World;
class WorldText;
}  // namespace eng

class StoryTypewriter {
 public:
  static constexpr float kPause = 0.08f;  // seconds a character, unless a control changes it
  static constexpr float kStoryWait = 1.5f;
  static constexpr float kFastPause = 0.02f;
  static constexpr float kSlowerPause = 0.05f;

  // What one control character does when typing reaches it.
  struct Control {
    char character = 0;
    std::function<void()> action;  // runs at once
    float wait = 0;                // seconds waited instead of a pause
    float pause = 0;               // the pause from now on; 0 keeps it
  };

  // Where characters go: appends one (its UTF-8 bytes), false once the label is gone,
  // which ends the typing.
  using Sink = std::function<bool(std::string_view)>;
  static Sink into(eng::Ref<eng::WorldText> label);
  static Sink into(eng::Ref<eng::Label> label);

  // Types `text` into `sink`, starting after `startDelay` seconds.
  static eng::Routine Type(eng::World& world, Sink sink, std::string text, std::vector<Control> controls,
                           float startDelay = 0);

  // The story scenes' common controls: "|" waits 1.5 s, "[" types at 0.02 s and "]" at
  // 0.05 s a character from then on.
  static std::vector<Control> StoryControls();
};
