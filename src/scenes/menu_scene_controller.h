// The main menu's own start: every visit clears the run-time flags a level may have left
// set, and the corner label shows the build's version.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/ui/label.h"

class MenuSceneController : public eng::Component {
 public:
  eng::Ref<eng::Label> TxtVersion;

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("TxtVersion", &C::TxtVersion, "the label that shows the version");
  }

 protected:
  void onFirstFrame() override;
};
