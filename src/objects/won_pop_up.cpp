/*
 * Gives pop-ups a timed removal and a rise that adds up in its own stored position.
 */
#include "objects/won_pop_up.h"

#include "platform/object.h"
#include "platform/world.h"

eng::Routine destroyAfter(eng::Ref<eng::Object> object, float delay) {
  co_await eng::wait(delay);
  // Something else may have destroyed the object during the wait.
  if (object) object->destroy();
}

void Rise::start(const eng::Object& object) { at_ = object.position(); }

void Rise::step(eng::Object& object, float speed) {
  // Without an earlier start call, the first step starts from the object's present place.
  if (!at_) start(object);
  at_->y += speed * object.world().time.deltaTime;
  object.setPosition(*at_);
}
