/*
 * Rescales its object each frame so that the element reaches a physical height, within shares of
 * the window.
 */
#include "platform/ui/touch_size.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui.h"
#include "platform/world.h"

namespace eng {

namespace {
constexpr float kMillimetresPerInch = 25.4f;
}

float TouchSize::scaleFor(Vec2 size, float canvasScale, Vec2 window, float dpi) const {
  float h = size.y * canvasScale, w = size.x * canvasScale;
  if (dpi <= 0 || h <= 0 || w <= 0) return 1;
  // At 254 dpi, 16 mm is 160 pixels, so a group 80 pixels tall gets 2.
  float wanted = millimetres / kMillimetresPerInch * dpi / h;
  float cap = std::min(maxHeightShare * window.y / h, maxWidthShare * window.x / w);
  // The outer max wins over the cap, so the layout is never shrunk.
  return std::max(1.0f, std::min(wanted, cap));
}

void TouchSize::onFrame() {
  Ui* ui = world().system<Ui>();
  const UiRect* rect = object().get<UiRect>();
  const Canvas* canvas = canvasOf(object());
  if (!ui || !rect || !canvas) return;
  Vec2 window = ui->windowSize();
  // Measured from sizeDelta, which the local scale leaves alone, so growth does not compound.
  float s = scaleFor(rect->sizeDelta, canvas->scaleFor(window), window, ui->screenDpi());
  Vec3 now = object().localScale();
  if (std::fabs(now.x - s) > 1e-4f || std::fabs(now.y - s) > 1e-4f) object().setLocalScale({s, s, now.z});
}

}  // namespace eng
