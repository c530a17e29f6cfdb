// Waiting routines as C++20 coroutines, owned by a component:
//
//   eng::Routine Fade() {
//     co_await eng::wait(0.5f);            // game seconds; stands still at time scale 0
//     co_await eng::nextFrame();
//     co_await eng::endOfFrame();          // after drawing, before removals
//     co_await eng::until([&] { return alpha == 1; });  // checked once per frame
//     co_await eng::waitRealtime(1.0f);    // unscaled seconds
//     co_await ChildRoutine();             // runs the child to its end
//   }
//   startRoutine(Fade());
//
// A routine runs up to its first wait at once when started. It is paused while its
// object is hidden and ends (its frame is destroyed) when the object is removed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

using RoutineId = uint64_t;

enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, Child };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double amount = 0;            // seconds asked for by the last wait
    double resumeAt = 0;          // game or real clock, by kind; set by the scheduler
    uint64_t armedFrame = 0;      // frame in which the wait began
    std::function<bool()> condition;
    std::coroutine_handle<promise_type> child;  // awaited child routine
    std::coroutine_handle<promise_type> parent;
    std::exception_ptr error;
    bool done = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { done = true; return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); done = true; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { reset(); handle = std::exchange(o.handle, {}); }
    return *this;
  }
  ~Routine() { reset(); }

  bool valid() const { return bool(handle); }
  bool done() const { return !handle || handle.promise().done; }
  Handle release() { return std::exchange(handle, {}); }

  // Awaiting a routine runs it as a child: the parent resumes when the child has ended.
  bool await_ready() const noexcept { return done(); }
  void await_suspend(Handle parent) noexcept {
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = release();
    parent.promise().child.promise().parent = parent;
  }
  void await_resume() const noexcept {}

 private:
  void reset() {
    if (handle) handle.destroy();
    handle = {};
  }
  Handle handle;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double amount = 0;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter wait(float seconds) { return {WaitKind::Seconds, seconds, {}}; }
inline detail::WaitAwaiter waitRealtime(float seconds) { return {WaitKind::Realtime, seconds, {}}; }
inline detail::WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline detail::WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline detail::WaitAwaiter until(std::function<bool()> condition) {
  return {WaitKind::Until, 0, std::move(condition)};
}

}  // namespace eng
