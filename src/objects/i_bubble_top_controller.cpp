/*
 * Looks the body up by child index on creation and again on the first frame, attaching this object
 * each time.
 */
#include "objects/i_bubble_top_controller.h"

#include "objects/bubble_area.h"

namespace {
constexpr size_t kBodyIndex = 1;
}

void IBubbleTopController::onCreate() { onFirstFrame(); }

void IBubbleTopController::onFirstFrame() {
  eng::Object* root = object().parent();
  goBody = root ? root->child(kBodyIndex) : nullptr;
  rideOnBody(object(), goBody.get());
}
