// The bestiary, a test room with one enemy of every kind: the Hero is steered at once and
// followed by the camera, and the enemy counter (the enemies in the room) belongs to no
// level, so nothing of a level's progress is touched there.
#pragma once

#include "platform/component.h"
#include "platform/registry.h"

class BestiaryController : public eng::Component {
 public:
  static constexpr int kNoLevel = 0;  // the level number the room counts its enemies under

  template <class C>
  static void describe(eng::ClassInfo<C>&) {}

 protected:
  void onFirstFrame() override;
};
