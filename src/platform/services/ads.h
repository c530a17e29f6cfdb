// Rewarded-video advertising: initialise with the game's identifier and a test-mode flag,
// ask whether a placement is ready, show it, and hear how it went.
//
// Listeners belong to a component: one per component, dropped by removeListener or when
// the component is removed, so the service never calls into a destroyed one. They are
// called on the main thread, in the input phase of the frame after the event.
//
// Found by: world().system<eng::AdsService>()   (LocalAdsService is the built-in one)
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/world.h"

namespace eng {

// How a shown video ended: Failed (it could not be shown), Skipped (closed before its
// end), Finished (watched to the end: the reward is earned).
enum class AdResult { Failed, Skipped, Finished };
// "Failed", "Skipped", "Finished".
std::string_view adResultName(AdResult r);

// Empty callbacks are not called.
struct AdsListener {
  std::function<void(const std::string& placement)> ready;    // the placement can be shown
  std::function<void(const std::string& placement)> started;  // its video has begun
  std::function<void(const std::string& message)> error;      // a show failed; why
  std::function<void(const std::string& placement, AdResult result)> finished;
};

class AdsService : public Subsystem {
 public:
  virtual void initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool isInitialized() const = 0;
  virtual bool isReady(const std::string& placement) const = 0;
  // Shows the placement's video; when it cannot be shown now, listeners hear error and
  // finished(placement, Failed).
  virtual void show(const std::string& placement) = 0;
  // Replaces the owner's listener if it has one.
  virtual void addListener(Component& owner, AdsListener listener) = 0;
  virtual void removeListener(Component& owner) = 0;
};

// Listener bookkeeping and the next-frame delivery every ads service needs.
class AdsListeners {
 public:
  void add(Component& owner, AdsListener listener);
  void remove(Component& owner);
  size_t count() const;

  // Queued now (frame `frame`), delivered by deliver() in a later frame.
  void queueReady(uint64_t frame, const std::string& placement);
  void queueStarted(uint64_t frame, const std::string& placement);
  void queueError(uint64_t frame, const std::string& message);
  void queueFinished(uint64_t frame, const std::string& placement, AdResult result);
  // Calls the listeners for what was queued before frame `frame`, in queued order.
  void deliver(uint64_t frame);

 private:
  enum class Kind { Ready, Started, Error, Finished };
  struct Event {
    Kind kind;
    uint64_t frame;
    std::string text;  // placement, or the message of an error
    AdResult result;
  };
  struct Entry {
    uint64_t id;
    Ref<Component> owner;
    AdsListener listener;
  };
  void call(const Event& e);
  bool stillListening(uint64_t id) const;

  std::vector<Entry> entries_;
  std::vector<Event> queue_;
  uint64_t nextId_ = 1;
};

}  // namespace eng
