/*
 * Runs a rewarded video as a small state machine on the world's unscaled clock. initialize()
 * stamps the start, show() opens the overlay, and animate() moves it on until end() closes it. A
 * non-empty showing_ means a video is on screen and overlay_ is set. Results are queued with the
 * frame number, and input() hands them to the listeners.
 */
#include "platform/services/local_ads.h"

#include <algorithm>

#include "platform/log.h"

namespace eng {

namespace {
// Sums of frame times can fall a hair short: ten steps of 0.1 add up to just under 1 in a double.
// The slack lets such a sum count as having reached its limit.
constexpr double kClockSlack = 1e-9;
}

LocalAdsService::LocalAdsService(World& world, std::vector<std::string> placements)
    : world_(world), placements_(std::move(placements)) {}

LocalAdsService::~LocalAdsService() = default;

uint64_t LocalAdsService::frame() const { return world_.time.frameCount; }

bool LocalAdsService::known(const std::string& placement) const {
  return std::find(placements_.begin(), placements_.end(), placement) != placements_.end();
}

bool LocalAdsService::warm() const {
  return initialized_ && world_.time.unscaledTime + kClockSlack >= initializedAt_ + kWarmUpSeconds;
}

void LocalAdsService::initialize(const std::string&, bool testMode) {
  // A second initialisation changes nothing, as with the real services.
  if (initialized_) return;
  initialized_ = true;
  testMode_ = testMode;
  initializedAt_ = world_.time.unscaledTime;
}

bool LocalAdsService::isReady(const std::string& placement) const {
  return warm() && known(placement) && !showing();
}

void LocalAdsService::show(const std::string& placement) {
  // warm() is false before initialize() too, so this case is tested first to get its own message.
  if (!initialized_) return fail(placement, "the service is not initialised");
  if (!known(placement)) return fail(placement, "there is no such placement");
  if (showing()) return fail(placement, "a video is already showing");
  if (!warm()) return fail(placement, "no video is ready yet");
  showing_ = placement;
  elapsed_ = 0;
  overlay_ = std::make_unique<AdsOverlay>(world_, [this] { skip(); });
  // Draws second 0 straight away, so the countdown has its text before the first animate().
  overlay_->update(0, float(videoSeconds()), false);
  listeners_.queueStarted(frame(), placement);
}

void LocalAdsService::fail(const std::string& placement, const std::string& why) {
  std::string message = "cannot show '" + placement + "': " + why;
  logLine("ads: " + message);
  listeners_.queueError(frame(), message);
  // Follows the error, so a listener waiting for a result gets one even though no video opened.
  listeners_.queueFinished(frame(), placement, AdResult::Failed);
}

double LocalAdsService::secondsLeft() const {
  if (!showing()) return 0;
  return std::max(0.0, videoSeconds() - elapsed_);
}

bool LocalAdsService::canSkip() const {
  return showing() && elapsed_ + kClockSlack >= skipAfterSeconds();
}

void LocalAdsService::skip() {
  if (canSkip()) end(AdResult::Skipped);
}

void LocalAdsService::end(AdResult result) {
  listeners_.queueFinished(frame(), showing_, result);
  // The next video is ready at once, and listeners hear so as from a real service.
  listeners_.queueReady(frame(), showing_);
  // Both events above take the placement from showing_, so it is cleared after them.
  showing_.clear();
  elapsed_ = 0;
  overlay_.reset();
}

void LocalAdsService::input(World&) {
  if (!readyAnnounced_ && warm()) {
    readyAnnounced_ = true;
    for (const std::string& p : placements_) listeners_.queueReady(frame(), p);
  }
  listeners_.deliver(frame());
}

void LocalAdsService::animate(World& w) {
  if (!showing()) return;
  elapsed_ += w.time.unscaledDeltaTime;
  double duration = videoSeconds();
  // end() resets overlay_, so returning here also keeps update() from being called through a null
  // pointer.
  if (elapsed_ + kClockSlack >= duration) return end(AdResult::Finished);
  overlay_->update(float(elapsed_), float(duration), canSkip());
}

}  // namespace eng
