/*
 * Lowers the image's fill a little each frame.
 */
#include "ui/current_item_controller.h"

#include "platform/object.h"
#include "platform/world.h"

namespace {
constexpr float kSecondsToEmpty = 50;
}

void CurrentItemController::onFirstFrame() { img = object().get<eng::Image>(); }

void CurrentItemController::onFrame() {
  // A frame of 0.02 s takes off 0.02 / 50 = 0.0004.
  if (img && img->fillAmount() > 0)
    img->setFillAmount(img->fillAmount() - world().time.deltaTime / kSecondsToEmpty);
}
