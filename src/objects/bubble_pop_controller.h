// The short effect left where an empty bubble popped; it removes itself.
#pragma once

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/routine.h"

class BubblePopController : public eng::Component {
 public:
  template <class C>
  static void describe(eng::ClassInfo<C>&) {}

 protected:
  void onFirstFrame() override;

 private:
  eng::Routine removeLater();
};
