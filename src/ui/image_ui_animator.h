// Plays a row of pictures on its screen image, each for `spritePerFrame` physics steps;
// once round and stop on the last picture, or round and round (`loop`), optionally
// removing its object after the first round (`destroyOnEnd`).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/render/picture.h"
#include "platform/ui/image.h"

class ImageUIAnimator : public eng::Component {
 public:
  std::vector<eng::PictureRef> sprites;
  int32_t spritePerFrame = 6;
  bool loop = true;
  bool destroyOnEnd = false;

  int32_t currentIndex() const { return index; }

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("sprites", &C::sprites, "the pictures, in the order they are shown");
    c.field("spritePerFrame", &C::spritePerFrame, "physics steps each picture stays");
    c.field("loop", &C::loop, "start again after the last picture");
    c.field("destroyOnEnd", &C::destroyOnEnd, "remove the object after the last picture of the first round");
  }

 protected:
  void onCreate() override;
  void onPhysicsStep() override;

 private:
  int32_t index = 0;
  eng::Ref<eng::Image> image;
  int32_t frame = 0;
};
