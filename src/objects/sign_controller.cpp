/*
 * Turns both trigger events into one call of showText, which differs only in its flag; the text
 * object is looked up once, on the first frame.
 */
#include "objects/sign_controller.h"

#include "platform/object.h"
#include "platform/world.h"

void SignController::onFirstFrame() { goText = object().find("Text"); }

void SignController::onTriggerEnter(const eng::Contact& collision) { showText(collision, true); }

void SignController::onTriggerExit(const eng::Contact& collision) { showText(collision, false); }

void SignController::showText(const eng::Contact& collision, bool shown) {
  if (collision.otherLayer != world().layers().index("Player")) return;
  // A sign without a "Text" child ignores the Hero too.
  if (eng::Object* text = goText.get()) text->setActive(shown);
}
