// The screen of the local rewarded video: a dark backdrop over everything, a "video" of
// coloured shapes drifting over a panel whose colour slowly turns, a bar and a countdown
// of the seconds left, and a Skip button once skipping is allowed.
//
// It is made of the engine's own screen UI (a canvas above every other, sortOrder
// kSortOrder), so the UI draws it last and hit-tests it first: the backdrop takes every
// touch, nothing beneath gets one, and the Skip button works like any button (also for
// Ui::click in tests). Its objects form one root, "AdsOverlay", kept across scene loads
// while the video plays; the root is destroyed with this object.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/handle.h"

namespace eng {

class Object;
class World;

class AdsOverlay {
 public:
  static constexpr int kSortOrder = 1000000;

  AdsOverlay(World& world, std::function<void()> onSkip);
  ~AdsOverlay();
  AdsOverlay(const AdsOverlay&) = delete;
  AdsOverlay& operator=(const AdsOverlay&) = delete;

  // Moves the video on to `elapsed` of `duration` seconds and shows Skip when allowed.
  void update(float elapsed, float duration, bool canSkip);
  Object* root() const { return root_.get(); }
  Object* skipButton() const { return skip_.get(); }

 private:
  Object& element(const std::string& name, Object& parent);

  World& world_;
  Ref<Object> root_;
  Ref<Object> video_;
  Ref<Object> countdown_;
  Ref<Object> progress_;
  Ref<Object> skip_;
  std::vector<Ref<Object>> shapes_;
};

}  // namespace eng
