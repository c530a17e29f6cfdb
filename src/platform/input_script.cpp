/*
 * Reads input scripts into events stamped with frame numbers, and writes recorded input in the
 * same text form. load() reads a file or pipe up to a size bound and gives it to parse(), which
 * throws with file name and line number at the first mistake. InputRecorder works the other way:
 * it pairs a key's down and up into one press or hold line, and text() puts the lines in order of
 * their starting frame.
 */
#include "platform/input_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>


namespace eng {

uint64_t frameOfSeconds(double seconds) {
  // Times are written with a few decimals; round to the nearest frame so that a
  // recorded "1.2333" replays on frame 74 and not 73.
  return static_cast<uint64_t>(std::llround(seconds * InputScript::kFramesPerSecond));
}

namespace {
// Four decimals are at most 0.00005 s off, or 0.003 of a frame at 60 a second, so frameOfSeconds
// gets the same frame back: 74 becomes "1.2333" and returns as 74.
std::string timeText(uint64_t frame) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(frame) / InputScript::kFramesPerSecond);
  return buf;
}

bool readTime(const std::string& word, double& out) {
  if (word.empty()) return false;
  size_t used = 0;
  try {
    out = std::stod(word, &used);
  } catch (...) {
    return false;
  }
  // stod stops at the first character it can't use and also accepts "inf" and "nan", hence the
  // checks for a full match and a finite value. The upper bound keeps the later conversion to a
  // frame number in range.
  return used == word.size() && std::isfinite(out) && out >= 0 && out < 1e7;
}

// Every key a script can press, as the error for an unknown one lists them.
std::string keyList() {
  std::string names;
  for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i) {
    if (i > 0) names += ", ";
    names += keyName(static_cast<Key>(i));
  }
  return names;
}
}  // namespace

InputScript InputScript::parse(const std::string& text, const std::string& fileName) {
  InputScript script;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    auto fail = [&](const std::string& what) {
      throw std::runtime_error(fileName + ":" + std::to_string(lineNo) + ": " + what);
    };
    std::string line = raw.substr(0, raw.find('#'));
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    double at = 0;
    if (!readTime(w[0], at)) fail("expected a time in seconds, got '" + w[0] + "'");
    if (w.size() < 3) fail("expected '<time> press|hold|click|down|up <what>'");
    const std::string& verb = w[1];
    uint64_t frame = frameOfSeconds(at);
    if (verb == "press" || verb == "hold") {
      Key k;
      if (!keyFromName(w[2], k)) fail("unknown key '" + w[2] + "' (keys: " + keyList() + ")");
      uint64_t frames = 1;
      if (verb == "hold") {
        double duration = 0;
        if (w.size() != 4 || !readTime(w[3], duration) || duration <= 0)
          fail("hold needs a duration in seconds: '<time> hold <key> <seconds>'");
        frames = std::max<uint64_t>(1, frameOfSeconds(duration));
      } else if (w.size() != 3) {
        fail("press takes one key");
      }
      // For "1.0 hold D 0.5" the key goes down on frame 60 and up on frame 90.
      script.events_.push_back({frame, ScriptEvent::Kind::KeyDown, k, {}, lineNo});
      script.events_.push_back({frame + frames, ScriptEvent::Kind::KeyUp, k, {}, lineNo});
    } else if (verb == "click" || verb == "down" || verb == "up") {
      if (w.size() != 3) fail(verb + " takes one button name");
      auto kind = verb == "click" ? ScriptEvent::Kind::Click
                  : verb == "down" ? ScriptEvent::Kind::ButtonDown
                                   : ScriptEvent::Kind::ButtonUp;
      script.events_.push_back({frame, kind, Key::A, w[2], lineNo});
    } else {
      fail("unknown action '" + verb + "' (press, hold, click, down, up)");
    }
  }
  // A hold's release is added together with its press and may lie beyond later lines: "0 hold A 2"
  // adds frame 120 before "1 press E" adds frame 60. The sort is stable, so events of one frame
  // stay in script order.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return script;
}

namespace {
// Closes the descriptor it holds when it goes out of scope.
struct OpenFile {
  int fd;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
};

std::string readScriptText(const std::string& path) {
  auto fail = [&](const std::string& what) { throw std::runtime_error(path + ": " + what); };
  OpenFile f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) fail(std::string("cannot open the input script: ") + std::strerror(errno));
  struct stat st {};
  if (::fstat(f.fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode)))
    fail("an input script is a file or a pipe, and this is neither");
  const std::string tooLong = "the input script is longer than " + std::to_string(InputScript::kMaxBytes) + " bytes";
  // Spares reading a file already known to be too long. A pipe has no such size and a file can
  // grow, so the loop below counts as well.
  if (S_ISREG(st.st_mode) && static_cast<uintmax_t>(st.st_size) > InputScript::kMaxBytes) fail(tooLong);
  std::string text;
  char chunk[64 * 1024];
  for (;;) {
    ssize_t n = ::read(f.fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(std::string("cannot read the input script: ") + std::strerror(errno));
    if (n == 0) return text;
    if (text.size() + size_t(n) > InputScript::kMaxBytes) fail(tooLong);
    text.append(chunk, size_t(n));
  }
}
}  // namespace

InputScript InputScript::load(const std::string& path) { return parse(readScriptText(path), path); }

void InputRecorder::keyDown(uint64_t frame, Key k) {
  // A repeated down keeps the first frame, so the hold's length counts from the first press.
  for (auto& h : held_)
    if (h.key == k) return;
  held_.push_back({k, frame});
}

void InputRecorder::keyUp(uint64_t frame, Key k) {
  for (auto it = held_.begin(); it != held_.end(); ++it) {
    if (it->key != k) continue;
    // Down at frame 60 and up at 90 give "1.0000 hold D 0.5000"; down and up on the same frame
    // count as one frame, a press. An up without a recorded down writes nothing.
    uint64_t frames = std::max<uint64_t>(1, frame - it->since);
    std::string line = frames == 1 ? timeText(it->since) + " press " + std::string(keyName(k))
                                   : timeText(it->since) + " hold " + std::string(keyName(k)) + " " + timeText(frames);
    lines_.push_back({it->since, line});
    held_.erase(it);
    return;
  }
}

void InputRecorder::click(uint64_t frame, const std::string& button) {
  lines_.push_back({frame, timeText(frame) + " click " + button});
}
void InputRecorder::buttonDown(uint64_t frame, const std::string& button) {
  lines_.push_back({frame, timeText(frame) + " down " + button});
}
void InputRecorder::buttonUp(uint64_t frame, const std::string& button) {
  lines_.push_back({frame, timeText(frame) + " up " + button});
}

std::string InputRecorder::text(uint64_t endFrame) const {
  auto all = lines_;
  // Keys still down are written as held until endFrame, but only into the copy, so recording can
  // go on afterwards.
  for (auto& h : held_) {
    uint64_t frames = std::max<uint64_t>(1, endFrame - h.since);
    all.push_back({h.since, timeText(h.since) + " hold " + std::string(keyName(h.key)) + " " + timeText(frames)});
  }
  // Key lines are added at release but carry the frame of the press, so they need sorting back
  // into place.
  std::stable_sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::string out = "# recorded input; replay with --input and the same --seed\n";
  for (auto& [f, l] : all) out += l + "\n";
  return out;
}

}  // namespace eng
