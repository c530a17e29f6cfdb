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
  vertExtent = cam->orthographicSize;
  horzExtent = cam->viewWidth() / 2;

  minX = wallX(goLevelSplitterLeft) - wallBox(goLevelSplitterLeft).size.x * 0.5f;
  maxX = isLastLevel ? kLastLevelRightLimit
                     : wallX(goLevelSplitterRight) + wallBox(goLevelSplitterRight).size.x * 0.5f;
  if (goLevelSplitterTop) {
    WallBox top = wallBox(goLevelSplitterTop);
    maxY = goLevelSplitterTop->position().y + top.offset.y - top.size.y * 0.5f;
  }

  // The view's left edge on the level's left edge.
  eng::Vec3 p = object().position();
  p.x = minX + horzExtent;
  object().setPosition(p);

  cameraBounds = OrthographicBounds(*cam, p);
  if (cameraBounds.extents.x * 2 > maxX - minX) {
    cameraLargerThanLevel = true;
    if (goLevelSplitterRight) {
      eng::Vec3 wall = goLevelSplitterRight->position();
      wall.x = cameraBounds.right() - wallBox(goLevelSplitterRight).size.x * 0.5f;
      goLevelSplitterRight->setPosition(wall);
    }
  }
}

void CameraLevelController::onFrame() {
  if (!goPlayer || !Variables::Camera::IsCameraOnPlayer || Variables::Levels::IsLevelComplete) {
    object().drawFollow = {};
    return;
  }
  eng::Camera* cam = camera();
  if (!cam) return;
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
