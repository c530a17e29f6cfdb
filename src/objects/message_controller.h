// The message pop-up: a short text (the name of a potion just picked up) that rises
// slowly and is gone after one second. Its maker sets `Text` right after making it.
#pragma once

#include <string>

#include "objects/won_pop_up.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/render/world_text.h"

class MessageController : public eng::Component {
 public:
  eng::Ref<eng::WorldText> tm;
  std::string Text;

  eng::Routine DestroyObject(eng::Ref<eng::Object> gameoObject, float delay);
  void ListenMovement();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("tm", &C::tm, "the world text that shows the message; its own object's when not set");
    c.field("Text", &C::Text, "the message; read on the first frame");
  }

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  Rise rise;
};
