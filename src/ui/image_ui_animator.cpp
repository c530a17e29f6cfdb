#include "ui/image_ui_animator.h"

#include "platform/object.h"

void ImageUIAnimator::onCreate() { image = object().get<eng::Image>(); }

void ImageUIAnimator::onPhysicsStep() {
  const auto count = static_cast<int32_t>(sprites.size());
  // Without pictures there is nothing to show (and no picture 0 to pick).
  if (count == 0) return;
  if (!loop && index == count) return;
  frame += 1;
  if (frame < spritePerFrame) return;
  if (image) image->setPicture(sprites[static_cast<size_t>(index)].path);
  frame = 0;
  index += 1;
  if (index == count) {
    if (loop) index = 0;
    if (destroyOnEnd) object().destroy();
  }
}
