// The level camera: follows the Hero while he plays, never shows anything left of the
// level's left wall, right of its right wall (or of x = 54.75 on the last level) or above
// its ceiling, never goes below height 0, and stands still while the Hero walks in and
// out. A level narrower than the view gets its right wall moved to the screen's right
// edge and a camera that never moves.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace eng {
class Camera;
}

class CameraLevelController : public eng::Component {
 public:
  eng::Ref<eng::Object> goLevelSplitterLeft;
  eng::Ref<eng::Object> goLevelSplitterRight;
  eng::Ref<eng::Object> goLevelSplitterTop;
  bool isLastLevel = false;

  // The view rectangle of an orthographic camera centred at `cameraPosition`.
  static eng::Rect OrthographicBounds(const eng::Camera& camera, eng::Vec3 cameraPosition);

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("goLevelSplitterLeft", &C::goLevelSplitterLeft, "the level's left wall (a box collider)");
    c.field("goLevelSplitterRight", &C::goLevelSplitterRight, "the level's right wall (a box collider)");
    c.field("goLevelSplitterTop", &C::goLevelSplitterTop, "the level's ceiling (a box collider)");
    c.field("isLastLevel", &C::isLastLevel, "the right limit is x = 54.75 instead of the right wall");
  }

 protected:
  void onFirstFrame() override;
  void onFrame() override;
  // The view's width from the screen: the limits and a level narrower than the view follow
  // a window made wider or narrower during play, as they do a window of that size at the start.
  void fitView(eng::Camera& cam, bool placeAtLeft);

 private:
  eng::Camera* camera() const;

  eng::Ref<eng::Object> goPlayer;
  eng::Vec3 cameraPosition;
  float minX = 0;
  float maxX = 0;
  float maxY = 0;
  float vertExtent = 0;
  float horzExtent = 0;
  bool cameraLargerThanLevel = false;
  float rightWallX_ = 0;  // where the scene put the right wall, before a view wider than the level moved it
  eng::Rect cameraBounds;
};
