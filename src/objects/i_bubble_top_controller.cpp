#include "objects/i_bubble_top_controller.h"

namespace {
constexpr size_t kBodyIndex = 1;
}

void IBubbleTopController::onFirstFrame() {
  eng::Object* root = object().parent();
  goBody = root ? root->child(kBodyIndex) : nullptr;
}

void IBubbleTopController::onFrame() {
  if (eng::Object* body = goBody.get()) object().setPosition(body->position());
}
