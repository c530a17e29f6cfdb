/*
 * Destroys what touches it when the tag is exactly "BridgeBlock", and ignores other contacts.
 */
#include "objects/water_controller.h"

#include "platform/object.h"

void WaterController::onContactBegin(const eng::Contact& collision) {
  if (collision.otherTag != "BridgeBlock") return;
  if (eng::Object* block = collision.other.get()) block->destroy();
}
