// Keeping to 60 frames a second from the time between presents.
//
// With vsync the present waits for the display, and the pacer leaves the loop alone. Some
// displays (virtual ones, a software renderer's window) accept vsync and never wait: the
// presents then come faster than 60 a second however long a frame takes to make, so the
// pacer looks at the interval between presents, not at a frame's cost. When a run of
// presents comes faster on average than a 60 Hz display allows (frames of uneven cost
// included), and from the start without vsync, it sleeps after each
// present to the next frame's deadline (a point in time, to the sub-millisecond, so short
// sleeps do not add up to a slower or faster rate). A frame that overruns its deadline
// starts the next one at once and the deadlines start again from there: no burst of
// frames to catch up.
#pragma once

namespace eng {

// Seconds on a steady clock, and sleeping to a point on it. The loop uses the real one;
// tests give a clock whose time they move themselves.
class PacingClock {
 public:
  virtual ~PacingClock() = default;
  virtual double now() = 0;
  virtual void sleepUntil(double seconds) = 0;
};

class SteadyClock : public PacingClock {
 public:
  double now() override;
  void sleepUntil(double seconds) override;
};

class FramePacer {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60;
  // Presents closer together than this on average did not wait for a display of 60 Hz
  // or less; judged over runs of this many presents.
  static constexpr double kTooCloseSeconds = kFrameSeconds * 0.85;
  static constexpr int kPresentsJudged = 30;

  FramePacer(PacingClock& clock, bool vsync) : clock_(clock), selfPaced_(!vsync) {}

  // Called right after each present; sleeps when the next frame is not due yet.
  void presented();
  // Called after a frame that showed nothing new and so was not presented (nothing waited
  // for the display): sleeps to the frame's deadline, with vsync or without, and leaves the
  // judging of vsync to the frames that present.
  void notPresented();
  // True once the pacer keeps the rate itself.
  bool selfPaced() const { return selfPaced_; }

 private:
  void watchVsync(double now);
  void sleepToNextDeadline(double now);

  PacingClock& clock_;
  bool selfPaced_;
  bool started_ = false;
  double deadline_ = 0;
  double runStart_ = 0;  // the first present of the run being judged
  int runPresents_ = 0;
};

}  // namespace eng
