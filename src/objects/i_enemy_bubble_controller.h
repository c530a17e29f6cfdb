// The bubble that holds a trapped enemy: the "Body" of the enemy's "Bubble" child. Popped,
// it knocks the enemy out; each enemy kind's variant supplies the kind's reward table.
// The bare class has no table: its enemy is removed and throws nothing.
#pragma once

#include "objects/i_bubble_controller.h"

class IEnemyBubbleController : public IBubbleController {
 public:
  void onPopBubble() override;

 protected:
  void onCreate() override;
};
