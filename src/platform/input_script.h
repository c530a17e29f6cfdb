// Timed input scripts, for replays, bug reports and automated play. One event a line,
// times in seconds since the run started (frame number / 60):
//   1.25 press E          down on that frame, up on the next
//   0.5 hold D 3.0        held from 0.5 s for 3.0 s
//   2.0 click BtnPause    a click on the screen button object of that name
//   2.0 down BtnRight     press of a hold button ...
//   3.5 up BtnRight       ... and its release
// "#" starts a comment. A malformed line is refused with its line number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input.h"

namespace eng {

struct ScriptEvent {
  enum class Kind { KeyDown, KeyUp, Click, ButtonDown, ButtonUp };
  uint64_t frame;  // frame index from 0, the frame on which the event takes effect
  Kind kind;
  Key key = Key::A;
  std::string button;
  int line = 0;
};

class InputScript {
 public:
  static constexpr double kFramesPerSecond = 60.0;
  // Throws std::runtime_error "<file>:<line>: what is wrong".
  static InputScript parse(const std::string& text, const std::string& fileName);
  // Reads a file or a pipe of at most kMaxBytes; anything longer (an endless device or
  // stream) is refused once that much has come, as is what is neither file nor pipe.
  static constexpr size_t kMaxBytes = 16u << 20;
  static InputScript load(const std::string& path);
  // Events sorted by frame, keeping the script's order within a frame.
  const std::vector<ScriptEvent>& events() const { return events_; }

 private:
  std::vector<ScriptEvent> events_;
};

// Frame number of a script time: the frame whose start is at or after it.
uint64_t frameOfSeconds(double seconds);

// Writes what the player did in the same format, so a recorded run replays exactly.
class InputRecorder {
 public:
  void keyDown(uint64_t frame, Key k);
  void keyUp(uint64_t frame, Key k);
  void click(uint64_t frame, const std::string& button);
  void buttonDown(uint64_t frame, const std::string& button);
  void buttonUp(uint64_t frame, const std::string& button);
  // The script text; keys still held are released at `endFrame`.
  std::string text(uint64_t endFrame) const;

 private:
  struct Held {
    Key key;
    uint64_t since;
  };
  std::vector<Held> held_;
  std::vector<std::pair<uint64_t, std::string>> lines_;
};

}  // namespace eng
