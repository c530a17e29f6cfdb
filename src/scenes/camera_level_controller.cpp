#include "scenes/camera_level_controller.h"

#include <cmath>

#include "platform/object.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/world.h"
#include "shared/variables.h"

namespace {
constexpr float kLastLevelRightLimit = 54.75f;

// The wall's box collider in world units: its width, height and centre offset.
struct WallBox {
  eng::Vec2 size;
  eng::Vec2 offset;
};

WallBox wallBox(const eng::Ref<eng::Object>& wall) {
  if (!wall) return {};
  auto* box = wall->get<eng::BoxCollider>();
  if (!box) return {};
  eng::Vec3 s = wall->lossyScale();
  return {{box->size.x * std::fabs(s.x), box->size.y * std::fabs(s.y)},
          {box->offset.x * s.x, box->offset.y * s.y}};
}

float wallX(const eng::Ref<eng::Object>& wall) { return wall ? wall->position().x : 0; }
}  // namespace

eng::Rect CameraLevelController::OrthographicBounds(const eng::Camera& camera, eng::Vec3 cameraPosition) {
  return {{cameraPosition.x, cameraPosition.y}, {camera.viewWidth() / 2, camera.orthographicSize}};
}

eng::Camera* CameraLevelController::camera() const {
  if (auto* own = object().get<eng::Camera>()) return own;
  return eng::Camera::main(world());
}

void CameraLevelController::onFirstFrame() {
  goPlayer = world().find("Player");
  cameraPosition = object().position();
  eng::Camera* cam = camera();
  if (!cam) return;
  minX = wallX(goLevelSplitterLeft) - wallBox(goLevelSplitterLeft).size.x * 0.5f;
  maxX = isLastLevel ? kLastLevelRightLimit
                     : wallX(goLevelSplitterRight) + wallBox(goLevelSplitterRight).size.x * 0.5f;
  if (goLevelSplitterTop) {
    WallBox top = wallBox(goLevelSplitterTop);
    maxY = goLevelSplitterTop->position().y + top.offset.y - top.size.y * 0.5f;
  }

  rightWallX_ = wallX(goLevelSplitterRight);
  fitView(*cam, true);
}

void CameraLevelController::fitView(eng::Camera& cam, bool placeAtLeft) {
  vertExtent = cam.orthographicSize;
  horzExtent = cam.viewWidth() / 2;
  eng::Vec3 p = object().position();
  bool larger = horzExtent * 2 > maxX - minX;
  // The view's left edge on the level's left edge; a view changed in size while the camera
  // stands still (the walk-in, a completed level) is only kept inside the limits.
  if (placeAtLeft || larger || p.x - horzExtent < minX) p.x = minX + horzExtent;
  else if (p.x + horzExtent > maxX) p.x = maxX - horzExtent;
  object().setPosition(p);
  cameraBounds = OrthographicBounds(cam, p);
  if (!goLevelSplitterRight || (!larger && !cameraLargerThanLevel)) {
    cameraLargerThanLevel = larger;
    return;
  }
  // A level narrower than the view: its playing area ends exactly at the screen's right
  // edge. Back where the scene put it once the view is narrower than the level again.
  eng::Vec3 wall = goLevelSplitterRight->position();
  wall.x = larger ? cameraBounds.right() - wallBox(goLevelSplitterRight).size.x * 0.5f : rightWallX_;
  goLevelSplitterRight->setPosition(wall);
  cameraLargerThanLevel = larger;
}

void CameraLevelController::onFrame() {
  if (!goPlayer || !Variables::Camera::IsCameraOnPlayer || Variables::Levels::IsLevelComplete) {
    object().drawFollow = {};
    return;
  }
  eng::Camera* cam = camera();
  if (!cam) return;
  if (cam->viewWidth() / 2 != horzExtent || cam->orthographicSize != vertExtent) fitView(*cam, false);
  eng::Vec3 hero = goPlayer->position();
  cameraPosition.x = hero.x;
  cameraPosition.y = hero.y < 0 ? 0 : hero.y;

  cameraBounds = OrthographicBounds(*cam, cameraPosition);
  bool followX = true, followY = hero.y >= 0;
  if (cameraBounds.left() < minX) {
    cameraPosition.x = minX + horzExtent;
    followX = false;
  } else if (cameraBounds.right() > maxX) {
    cameraPosition.x = maxX - horzExtent;
    followX = false;
  }
  if (goLevelSplitterTop && cameraBounds.top() > maxY) {
    cameraPosition.y = maxY - vertExtent;
    followY = false;
  }

  if (cameraLargerThanLevel) return;
  cameraPosition.z = object().position().z;
  object().setPosition(cameraPosition);
  // Where the camera follows the Hero exactly, it is drawn where he is drawn.
  object().drawFollow = {goPlayer, followX, followY};
}
