// The tie between one Box2D body and the scene object it moves. Owned by the PhysicsWorld;
// a Body component points to its link while it runs, and so does every collider attached
// to it. A collider without a Body makes a link of its own for a static body.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/physics/pose.h"

class b2Body;

namespace eng {

class Object;
class Body;
class Collider;

struct BodyLink {
  b2Body* body = nullptr;
  // Valid while the link exists: links are removed when their component stops, which is
  // always before its object goes.
  Object* object = nullptr;
  Body* owner = nullptr;  // nullptr: the static body of one collider
  std::vector<Collider*> colliders;
  // The object's pose as physics last wrote or read it; a different pose before a step
  // means game code moved the object and the body follows it there.
  Pose written;
  float writtenRadians = 0;  // the body's angle that gave `written.angle`
  Vec2 before;               // position before the last step, for drawing between steps
  bool shapesChanged = false;
  size_t index = 0;  // in PhysicsWorld's list
  // The pose of an object under a parent, kept with the world matrix it was read from: read
  // several times a step, and an angle from a matrix costs an arc tangent.
  Affine poseMatrix;
  Pose pose;
  bool poseKnown = false;
};

}  // namespace eng
