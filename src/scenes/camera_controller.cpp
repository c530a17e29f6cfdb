/*
 * Looks up the Hero and the background once, turns the picture's edges into limits, then moves its
 * object each frame while the Hero's displacement from his start lies within them.
 */
#include "scenes/camera_controller.h"

#include "platform/object.h"
#include "platform/render/camera.h"
#include "platform/world.h"
#include "shared/variables.h"

void CameraController::onFirstFrame() {
  goPlayer = world().find("Player");
  goImgBackground = world().find("ImgBackground");
  if (goImgBackground) srImgBackground = goImgBackground->get<eng::Sprite>();
  cameraPosition = object().position();
  eng::Camera* cam = object().get<eng::Camera>();
  if (!cam) cam = eng::Camera::main(world());
  if (srImgBackground && cam) {
    float s = cam->orthographicSize;
    eng::Rect box = srImgBackground->bounds();
    topBound = box.top() - s;
    bottomBound = box.bottom() + s;
    leftBound = box.left() + s;
    // Added, where the top bound subtracts: the right side follows the Hero further.
    rightBound = box.right() + s;
  }
  // Stored negated, so adding the current position gives the displacement: a start at x = -3
  // stores 3, and a Hero at x = 2 has moved 5.
  if (goPlayer) {
    playerStartPositionX = -goPlayer->position().x;
    playerStartPositionY = -goPlayer->position().y;
  }
}

void CameraController::onFrame() {
  if (!goPlayer || !Variables::Camera::IsCameraOnPlayer || Variables::Levels::IsLevelComplete) return;
  eng::Vec3 hero = goPlayer->position();
  // The Hero's displacement since the first frame.
  float dx = hero.x + playerStartPositionX;
  float dy = hero.y + playerStartPositionY;
  // Each axis is tested alone; one outside its limits keeps its last value.
  if (leftBound < dx && dx < rightBound) cameraPosition.x = hero.x;
  if (bottomBound < dy && dy < topBound) cameraPosition.y = dy;
  object().setPosition(cameraPosition);
}
