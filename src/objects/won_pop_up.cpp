#include "objects/won_pop_up.h"

#include "platform/object.h"
#include "platform/world.h"

eng::Routine destroyAfter(eng::Ref<eng::Object> object, float delay) {
  co_await eng::wait(delay);
  if (object) object->destroy();
}

void rise(eng::Object& object, float speed) {
  eng::Vec3 p = object.position();
  p.y += speed * object.world().time.deltaTime;
  object.setPosition(p);
}
