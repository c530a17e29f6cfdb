// The trigger area round a bubble's body: it keeps the list of the other bubbles' bodies
// that touch it, which is the bubble's connection list for chain popping. Its collider
// rides on the body's physics body, so the physics moves it with the bubble.
#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

// A connection list is shared, not copied: the bubble that asks for it and the other
// bubbles that remove themselves from it all work on the one list its trigger fills.
using BubbleList = std::shared_ptr<std::vector<eng::Ref<eng::Object>>>;

class IBubbleTriggerController : public eng::Component {
 public:
  eng::Ref<eng::Object> goBody;  // the sibling "Body"
  // The "Body" objects of the other bubbles inside this area, in order of entry, no
  // duplicates. Exists (empty) from creation, so a bubble popped at once finds a list.
  BubbleList goBubblesConnected = std::make_shared<std::vector<eng::Ref<eng::Object>>>();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("goBody", &C::goBody, "the bubble body this area follows");
  }

 protected:
  void onCreate() override;
  void onFirstFrame() override;
  void onTriggerEnter(const eng::Contact& contact) override;
  void onTriggerExit(const eng::Contact& contact) override;

 private:
  void takeBody();
  bool isBubbleBody(const eng::Contact& contact) const;
};
