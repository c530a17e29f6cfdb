/*
 * Places a background layer at an anchor plus a share of the camera's x. Physics steps place it
 * and then shift the anchor by whole picture widths; frames place it again from the anchor that
 * step used. The first frame must measure the picture before copies can be made.
 */
#include "objects/parallax_controller.h"

#include <cmath>
#include <string>

#include "platform/object.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/world.h"

void ParallaxController::onFirstFrame() {
  eng::Vec3 at = object().position();
  startpos = placedAnchor = at.x;
  startposY = at.y;
  if (auto* sprite = object().get<eng::Sprite>()) length = sprite->bounds().extents.x * 2;
  fillView();
}

void ParallaxController::onPhysicsStep() {
  eng::Object* camera = cam.get();
  if (!camera) return;
  float c = camera->position().x;
  placedAnchor = startpos;
  place(c);
  // This equals startpos plus the camera's distance from the layer's centre. With length 10,
  // effect 0.5 and anchor 0, a camera at 21 gives 10.5, so the anchor moves to 10.
  float t = c * (1 - parallaxEffect);
  if (t > startpos + length) {
    startpos += length;
  } else if (t < startpos - length) {
    startpos -= length;
  }
}

void ParallaxController::onFrame() {
  eng::Object* camera = cam.get();
  if (!camera) return;
  place(camera->position().x);
  object().drawFollow = {cam, true, false, parallaxEffect};
  fillView();
}

void ParallaxController::place(float cameraX) {
  object().setPosition(eng::Vec3{placedAnchor + cameraX * parallaxEffect, startposY, object().position().z});
}

// The layer's centre stays within one width of the camera's, so copies reaching half the
// view and one width more on each side always cover it.
void ParallaxController::fillView() {
  auto* sprite = object().get<eng::Sprite>();
  eng::Object* camera = cam.get();
  eng::Camera* view = camera ? camera->get<eng::Camera>() : nullptr;
  if (!sprite || !view || length <= 0) return;
  // A view 20 wide over a picture 10 wide needs 20 / 20 + 1 = 2 copies a side.
  int needed = int(std::ceil(view->viewWidth() / (2 * length) + 1));
  // Children inherit the layer's scale, so the world width is divided by it.
  float localWidth = length / std::fabs(object().lossyScale().x);
  for (int k = copies + 1; k <= needed; ++k) {
    for (int side : {-1, 1}) {
      eng::Object& copy = world().createObject(object().name() + " copy " + std::to_string(side * k), &object());
      copy.setLocalPosition({float(side * k) * localWidth, 0, 0});
      auto& picture = copy.add<eng::Sprite>();
      picture.picture = sprite->picture;
      picture.color = sprite->color;
      picture.sortingOrder = sprite->sortingOrder;
      picture.pivot = sprite->pivot;
      picture.flipX = sprite->flipX;
    }
  }
  if (needed > copies) copies = needed;
}
