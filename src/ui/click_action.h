// Writes "CLICK" to the debug log whenever its object receives a pointer click: a pointer
// going down on the object (or on one of its children) and up again on it. Whether a
// button there takes the click does not matter, so clicks on locked buttons count too.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/registry.h"

class ClickAction : public eng::Component {
 public:
  template <class C>
  static void describe(eng::ClassInfo<C>&) {}

 protected:
  void onFrame() override;
  void onDisable() override { pressedBy.clear(); }

 private:
  // The touch at that point reaches this object (nothing above it takes it).
  bool ReachesThisObject(eng::Vec2 screenPoint) const;
  // The point lies on the object's rectangle. A release is judged by this, because the
  // click's own handlers have already run (and may have opened a panel over the object).
  bool LiesOnThisObject(eng::Vec2 screenPoint) const;

  std::vector<int64_t> pressedBy;  // pointers that went down on the object
};
