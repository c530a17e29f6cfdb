// A sign by the way: its child "Text" shows while the Hero stands in the sign's trigger
// area and hides when he leaves it. Enemies and anything else passing change nothing.
// Whether the text shows before he first comes is the scene's choice (hidden in the
// template).
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

class SignController : public eng::Component {
 public:
  template <class C>
  static void describe(eng::ClassInfo<C>&) {}

 protected:
  void onFirstFrame() override;
  void onTriggerEnter(const eng::Contact& collision) override;
  void onTriggerExit(const eng::Contact& collision) override;

 private:
  void showText(const eng::Contact& collision, bool shown);

  eng::Ref<eng::Object> goText;
};
