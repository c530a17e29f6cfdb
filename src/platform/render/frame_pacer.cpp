#include "platform/render/frame_pacer.h"

#include <chrono>
#include <thread>

#include "platform/log.h"

namespace eng {

namespace {
using Steady = std::chrono::steady_clock;
}

double SteadyClock::now() {
  return std::chrono::duration<double>(Steady::now().time_since_epoch()).count();
}

void SteadyClock::sleepUntil(double seconds) {
  auto at = Steady::time_point(std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds)));
  std::this_thread::sleep_until(at);
}

void FramePacer::watchVsync(double now) {
  if (runPresents_ == 0) runStart_ = now;
  if (++runPresents_ <= kPresentsJudged) return;
  bool tooFast = now - runStart_ < kPresentsJudged * kTooCloseSeconds;
  runPresents_ = 0;
  if (!tooFast) return;
  selfPaced_ = true;
  deadline_ = now;
  logLine("the display does not wait for vsync; pacing frames at 60 a second");
}

void FramePacer::presented() {
  double now = clock_.now();
  if (!selfPaced_) {
    watchVsync(now);
    started_ = true;
    deadline_ = now;  // where frames that are not presented count from
    return;
  }
  sleepToNextDeadline(now);
}

void FramePacer::notPresented() {
  runPresents_ = 0;  // a run judged for vsync is one of presents only
  sleepToNextDeadline(clock_.now());
}

void FramePacer::sleepToNextDeadline(double now) {
  if (!started_) deadline_ = now;
  started_ = true;
  deadline_ += kFrameSeconds;
  if (now >= deadline_) {
    deadline_ = now;  // late: the next frame starts at once, and the rate from there
  } else {
    clock_.sleepUntil(deadline_);
  }
}

}  // namespace eng
