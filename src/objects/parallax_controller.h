// A background layer in parallax: it follows parallaxEffect of the camera's horizontal
// motion (0 stands still, 1 moves with the camera, so farther layers take more), and its
// anchor moves on by one picture width whenever the camera has gone more than a width
// past it, so the layer never runs out. Copies of its picture side by side, as children,
// fill the view on any screen width without a seam: enough are made on the first frame
// for the camera's view, and more if the window grows wider.
//
// The layer is placed every physics step; between steps it is also placed from the
// camera as the frame draws it, and drawn with its share of the camera's drawing offset,
// so it glides with the view instead of stepping with the physics.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

class ParallaxController : public eng::Component {
 public:
  eng::Ref<eng::Object> cam;  // the camera object the layer follows
  float parallaxEffect = 0;   // share of the camera's motion the layer follows

  float anchor() const { return startpos; }
  float pictureWidth() const { return length; }
  // Copies of the picture on each side of the layer's own.
  int copiesEachSide() const { return copies; }

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("cam", &C::cam, "the camera object the layer follows");
    c.field("parallaxEffect", &C::parallaxEffect, "share of the camera's motion the layer follows, 0 to 1");
  }

 protected:
  void onFirstFrame() override;
  void onPhysicsStep() override;
  void onFrame() override;

 private:
  void place(float cameraX);
  void fillView();

  float length = 0;    // width of the own picture, world units
  float startpos = 0;  // anchor x
  float startposY = 0;
  float placedAnchor = 0;  // the anchor of the last step: a moved anchor counts from the next
  int copies = 0;
};
