#include "objects/i_bubble_trigger_controller.h"

#include <algorithm>

#include "objects/bubble_area.h"
#include "platform/world.h"

namespace {
constexpr const char* kBodyName = "Body";
constexpr const char* kBubbleLayer = "BigBubble";
}  // namespace

void IBubbleTriggerController::takeBody() {
  eng::Object* parent = object().parent();
  goBody = parent ? parent->find(kBodyName) : nullptr;
  rideOnBody(object(), goBody.get());
}

// A bubble shown during the physics steps (an enemy trapped) can hear of triggers in a
// later step of the same frame, before its first frame; the own body, which sits inside
// this area from the start, must already be known then.
void IBubbleTriggerController::onCreate() { takeBody(); }

void IBubbleTriggerController::onFirstFrame() { takeBody(); }

bool IBubbleTriggerController::isBubbleBody(const eng::Contact& contact) const {
  return contact.other && contact.otherLayer == world().layers().index(kBubbleLayer);
}

void IBubbleTriggerController::onTriggerEnter(const eng::Contact& contact) {
  if (!isBubbleBody(contact) || contact.other == goBody) return;
  auto& list = *goBubblesConnected;
  if (std::find(list.begin(), list.end(), contact.other) == list.end()) list.push_back(contact.other);
}

void IBubbleTriggerController::onTriggerExit(const eng::Contact& contact) {
  if (contact.otherLayer != world().layers().index(kBubbleLayer)) return;
  auto& list = *goBubblesConnected;
  auto it = std::find(list.begin(), list.end(), contact.other);
  if (it != list.end()) list.erase(it);
}
