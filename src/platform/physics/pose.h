// Where a scene object stands for physics: a world position and a world angle, read from
// and written to the object's transform, and the frame in which a collider's shape is
// laid out on the body it moves with.
#pragma once

#include "platform/math.h"

namespace eng {

class Object;

struct Pose {
  Vec2 position;
  float angle = 0;  // degrees, counter-clockwise, as the object is seen on screen
  constexpr bool operator==(const Pose&) const = default;
};

// The object's pose. For a scene root this is its local position and z rotation exactly,
// so writing a pose and reading it back compares equal.
Pose poseOf(const Object& o);
// poseOf(o).position, without the angle.
Vec2 positionOf(const Object& o);

// Moves the object to a world pose, keeping its depth (z), its mirror and its scale.
void setPose(Object& o, const Pose& p);

// The collider object's transform seen from the frame of the body it is attached to (the
// body object at `bodyPose`): maps points in the collider object's local space to body
// space. Holds the lossy scale, a mirror, and for a collider on a child object its
// placement on the body.
Affine shapeFrame(const Object& collider, const Object& bodyObject, const Pose& bodyPose);
// The same for a collider riding on a body: the collider object's scale, mirror and turn
// seen from the body, placed at the body's origin.
Affine riderFrame(const Object& collider, const Pose& bodyPose);

}  // namespace eng
