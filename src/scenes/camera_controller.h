// A simpler camera: follows the Hero within bounds taken from the background picture.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/render/sprite.h"

class CameraController : public eng::Component {
 public:
  template <class C>
  static void describe(eng::ClassInfo<C>&) {}

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  eng::Ref<eng::Object> goPlayer;
  eng::Ref<eng::Object> goImgBackground;
  eng::Ref<eng::Sprite> srImgBackground;
  // Kept between frames, so an axis that stops following holds its place.
  eng::Vec3 cameraPosition;
  float playerStartPositionY = 0;
  float playerStartPositionX = 0;
  // Limits on the Hero's displacement, not the camera's position; without a background sprite or a
  // camera all stay 0 and neither axis follows.
  float topBound = 0;
  float bottomBound = 0;
  float leftBound = 0;
  float rightBound = 0;
};
