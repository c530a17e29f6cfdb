// The top and the trigger area of a bubble stand beside its body, not under it; their
// colliders ride on the body's physics body so the physics carries them with the bubble
// (no teleport of a shape of their own every step).
#pragma once

#include "platform/object.h"
#include "platform/physics/collider.h"

inline void rideOnBody(eng::Object& area, eng::Object* body) {
  if (!body) return;
  for (auto& c : area.components())
    if (auto* collider = dynamic_cast<eng::Collider*>(c.get())) collider->rideOn(*body);
}
