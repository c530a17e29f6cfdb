#include "objects/flame_controllers.h"

namespace {
constexpr eng::Vec2 kFlame2Launch{-1, 0.3f};  // times Force
}  // namespace

// A dragon that stands still breathes its flame on the side it was created, which is the
// side the dragon faces: the walking direction alone would send it back through the dragon.
void Flame1Controller::onFirstFrame() {
  TakeOff();
  eng::Object* dragon = go.get();
  eng::Body* dragonBody = dragon ? dragon->get<eng::Body>() : nullptr;
  if (dragon) sr = dragon->get<eng::Sprite>();
  float d = SideOf(dragon);
  if (dragon && (!dragonBody || dragonBody->velocity().x == 0))
    d = object().position().x < dragon->position().x ? -1.0f : 1.0f;
  Face(d, 0);
  if (rb) rb->addImpulse({d, 0});
}

void Flame2Controller::onFirstFrame() {
  TakeOff();
  if (eng::Object* dragon = go.get()) sr = dragon->get<eng::Sprite>();
  Face(-1, 0);
  if (rb) rb->addImpulse(kFlame2Launch * Force);
}
