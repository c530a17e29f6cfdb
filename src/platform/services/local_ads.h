// The built-in rewarded-video service: no network, a local in-game video.
//
// - initialize() starts a warm-up of kWarmUpSeconds of real time, as a real service
//   takes a moment to fetch its first video; then every known placement is ready (and
//   listeners hear ready). A placement is not ready while a video is showing.
// - show() of a ready placement opens the overlay (ads_overlay.h) over everything: a video
//   of kTestVideoSeconds in test mode, kVideoSeconds otherwise, with Skip offered after
//   kTestSkipAfterSeconds / kSkipAfterSeconds. It ends Finished when the countdown runs
//   out, Skipped when Skip is pressed. Showing while not initialised, warming up, already
//   showing, or for an unknown placement ends Failed at once (with an error message).
// - The video runs on real time, so it plays while the game stands still at time scale 0
//   (the market); the service never changes the time scale: the game decides. Once it
//   has ended the placement is ready again (listeners hear ready after the result).
// - Listeners hear each event in the input phase of the frame after it.
//
// Install:  world.addSystem(std::make_unique<eng::LocalAdsService>(world,
//               std::vector<std::string>{"rewardedVideo"}));
// Found by: world().system<eng::AdsService>()  (or <eng::LocalAdsService>: skip(), state)
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/ads.h"
#include "platform/services/ads_overlay.h"

namespace eng {

class LocalAdsService : public AdsService {
 public:
  static constexpr double kWarmUpSeconds = 1;
  static constexpr double kTestVideoSeconds = 5;
  static constexpr double kVideoSeconds = 15;
  static constexpr double kTestSkipAfterSeconds = 2;
  static constexpr double kSkipAfterSeconds = 5;

  LocalAdsService(World& world, std::vector<std::string> placements);
  ~LocalAdsService() override;

  void initialize(const std::string& gameId, bool testMode) override;
  bool isInitialized() const override { return initialized_; }
  bool isReady(const std::string& placement) const override;
  void show(const std::string& placement) override;
  void addListener(Component& owner, AdsListener listener) override { listeners_.add(owner, std::move(listener)); }
  void removeListener(Component& owner) override { listeners_.remove(owner); }

  // --- the video on screen
  bool showing() const { return !showing_.empty(); }
  // Real seconds left of the video showing (0 when none).
  double secondsLeft() const;
  bool canSkip() const;
  double videoSeconds() const { return testMode_ ? kTestVideoSeconds : kVideoSeconds; }
  double skipAfterSeconds() const { return testMode_ ? kTestSkipAfterSeconds : kSkipAfterSeconds; }
  // The Skip button: ends the video as Skipped once skipping is allowed; nothing before.
  void skip();
  // The overlay while a video shows (its root and Skip button), else nullptr.
  const AdsOverlay* overlay() const { return overlay_.get(); }

  // --- World hooks
  void input(World& w) override;    // delivers last frame's events; the warm-up ends
  void animate(World& w) override;  // the video moves on and may finish

 private:
  bool known(const std::string& placement) const;
  bool warm() const;
  void fail(const std::string& placement, const std::string& why);
  void end(AdResult result);
  uint64_t frame() const;

  World& world_;
  std::vector<std::string> placements_;
  AdsListeners listeners_;
  bool initialized_ = false;
  bool testMode_ = false;
  bool readyAnnounced_ = false;
  double initializedAt_ = 0;  // real clock
  std::string showing_;       // placement of the video on screen
  double elapsed_ = 0;        // real seconds of it
  std::unique_ptr<AdsOverlay> overlay_;
};

}  // namespace eng
