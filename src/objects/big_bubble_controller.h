// The empty big bubble, grown from a small bubble the Hero fired. Popped, it goes away
// and leaves a short pop effect, red when the bubble had turned red.
#pragma once

#include "objects/i_bubble_controller.h"

class BigBubbleController : public IBubbleController {
 public:
  void onPopBubble() override;
};
