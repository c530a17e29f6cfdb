// A screen image whose fill runs down on its own: full to empty in 50 game seconds.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/ui/image.h"

class CurrentItemController : public eng::Component {
 public:
  template <class C>
  static void describe(eng::ClassInfo<C>&) {}

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  eng::Ref<eng::Image> img;
};
