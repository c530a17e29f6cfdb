/*
 * Matches each release to an earlier press by finger, so a press that began elsewhere never counts
 * as a click here.
 */
#include "ui/click_action.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/ui/ui.h"
#include "platform/world.h"

bool ClickAction::ReachesThisObject(eng::Vec2 screenPoint) const {
  auto* ui = world().system<eng::Ui>();
  if (!ui) return false;
  // The hit may be a child, so the walk climbs its parents until it meets this object or runs out.
  for (eng::Object* o = ui->hitTest(screenPoint); o; o = o->parent())
    if (o == &object()) return true;
  return false;
}

bool ClickAction::LiesOnThisObject(eng::Vec2 screenPoint) const {
  auto* ui = world().system<eng::Ui>();
  return ui && ui->screenRectOf(object()).contains(screenPoint);
}

void ClickAction::onFrame() {
  for (const eng::PointerEvent& e : world().input.pointerEvents()) {
    auto held = std::find(pressedBy.begin(), pressedBy.end(), e.finger);
    if (e.phase == eng::PointerPhase::Down && held == pressedBy.end() && ReachesThisObject(e.screen)) {
      pressedBy.push_back(e.finger);
    } else if (e.phase == eng::PointerPhase::Up && held != pressedBy.end()) {
      // The finger is forgotten wherever it is released, so its next press starts afresh.
      pressedBy.erase(held);
      if (LiesOnThisObject(e.screen)) eng::logLine("CLICK");
    }
  }
}
