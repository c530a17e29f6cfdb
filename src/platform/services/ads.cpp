/*
 * Holds listener entries and a queue of ad events for an ads service. The queue methods store each
 * event with its frame number; a later deliver() drops entries whose owner is gone, takes out the
 * due events and hands them to call(). Nothing here locks, so use one object from one thread.
 */
#include "platform/services/ads.h"

#include <algorithm>

#include "platform/component.h"

namespace eng {

std::string_view adResultName(AdResult r) {
  switch (r) {
    case AdResult::Failed: return "Failed";
    case AdResult::Skipped: return "Skipped";
    case AdResult::Finished: return "Finished";
  }
  return "Failed";
}

void AdsListeners::add(Component& owner, AdsListener listener) {
  remove(owner);
  // A replacement gets a fresh id, so a copy of the old entry held by call() stops matching.
  entries_.push_back({nextId_++, Ref<Component>(&owner), std::move(listener)});
}

void AdsListeners::remove(Component& owner) {
  Ref<Component> me(&owner);
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.owner == me; }),
                 entries_.end());
}

size_t AdsListeners::count() const {
  return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return bool(e.owner); }));
}

void AdsListeners::queueReady(uint64_t frame, const std::string& placement) {
  // The result is a filler here; call() reads it just for Finished.
  queue_.push_back({Kind::Ready, frame, placement, AdResult::Failed});
}

void AdsListeners::queueStarted(uint64_t frame, const std::string& placement) {
  queue_.push_back({Kind::Started, frame, placement, AdResult::Failed});
}

void AdsListeners::queueError(uint64_t frame, const std::string& message) {
  queue_.push_back({Kind::Error, frame, message, AdResult::Failed});
}

void AdsListeners::queueFinished(uint64_t frame, const std::string& placement, AdResult result) {
  queue_.push_back({Kind::Finished, frame, placement, result});
}

void AdsListeners::deliver(uint64_t frame) {
  // Listeners of removed components go first; a callback may add or remove listeners.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.owner; }),
                 entries_.end());
  std::vector<Event> due;
  // An event queued in frame 7 waits for deliver(8), and the stable split keeps queued order.
  auto firstLater = std::stable_partition(queue_.begin(), queue_.end(), [&](const Event& e) { return e.frame < frame; });
  due.assign(queue_.begin(), firstLater);
  // Emptied before the calls, so callbacks can queue events without disturbing the loop.
  queue_.erase(queue_.begin(), firstLater);
  for (const Event& e : due) call(e);
}

bool AdsListeners::stillListening(uint64_t id) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id && e.owner; });
}

void AdsListeners::call(const Event& e) {
  // Iterates a copy, since a callback that changes entries_ would invalidate iterators and could
  // destroy the running function.
  std::vector<Entry> now = entries_;
  for (const Entry& entry : now) {
    if (!stillListening(entry.id)) continue;
    const AdsListener& l = entry.listener;
    switch (e.kind) {
      case Kind::Ready: if (l.ready) l.ready(e.text); break;
      case Kind::Started: if (l.started) l.started(e.text); break;
      case Kind::Error: if (l.error) l.error(e.text); break;
      case Kind::Finished: if (l.finished) l.finished(e.text, e.result); break;
    }
  }
}

}  // namespace eng
