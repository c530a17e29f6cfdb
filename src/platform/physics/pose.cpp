#include "platform/physics/pose.h"

#include <cmath>

#include "platform/object.h"

namespace eng {

namespace {

// The same test the object's transform uses: a turn about y between 90 and 270 degrees
// mirrors it horizontally.
bool mirroredByY(float degreesY) {
  float r = std::fabs(degreesY);
  if (r <= 90.0f) return false;
  r = std::fmod(r, 360.0f);
  return r > 90.0f && r < 270.0f;
}

// Angle of a matrix's x axis with a mirror on x undone, as Object::worldAngle reads it.
float angleOf(const Affine& m) {
  float sign = m.determinant() < 0 ? -1.0f : 1.0f;
  return std::atan2(m.b * sign, m.a * sign) / kDegToRad;
}

}  // namespace

Pose poseOf(const Object& o) {
  if (!o.parent()) return {o.localPosition().xy(), o.localRotation().z};
  Affine m = o.worldMatrix();
  return {{m.tx, m.ty}, angleOf(m)};
}

Vec2 positionOf(const Object& o) {
  if (!o.parent()) return o.localPosition().xy();
  Affine m = o.worldMatrix();
  return {m.tx, m.ty};
}

void setPose(Object& o, const Pose& p) {
  Vec3 rotation = o.localRotation();
  if (!o.parent()) {
    o.setLocalPosition({p.position.x, p.position.y, o.localPosition().z});
    rotation.z = p.angle;
    o.setLocalRotation(rotation);
    return;
  }
  o.setPosition(p.position);
  float delta = p.angle - angleOf(o.worldMatrix());
  if (delta == 0) return;
  // Under a mirrored parent a turn of the child's z rotation turns the other way on screen.
  bool parentMirrored = o.parent()->worldMatrix().determinant() < 0;
  rotation.z += parentMirrored ? -delta : delta;
  o.setLocalRotation(rotation);
}

Affine riderFrame(const Object& collider, const Pose& bodyPose) {
  float rad = bodyPose.angle * kDegToRad;
  float cs = std::cos(rad), sn = std::sin(rad);
  Affine frame = Affine{cs, -sn, sn, cs, 0, 0} * collider.worldMatrix();
  frame.tx = frame.ty = 0;
  return frame;
}

Affine shapeFrame(const Object& collider, const Object& bodyObject, const Pose& bodyPose) {
  if (&collider == &bodyObject && !collider.parent()) {
    // A collider on a root body object: only the object's scale and mirror remain.
    const Transform& t = collider.local();
    float sx = t.scale.x * (mirroredByY(t.rotation.y) ? -1.0f : 1.0f);
    return {sx, 0, 0, t.scale.y, 0, 0};
  }
  float rad = bodyPose.angle * kDegToRad;
  float cs = std::cos(rad), sn = std::sin(rad);
  // Inverse of the body's rigid frame: rotate back by its angle after moving to its origin.
  Vec2 p = bodyPose.position;
  Affine toBody{cs, -sn, sn, cs, -(cs * p.x + sn * p.y), sn * p.x - cs * p.y};
  return toBody * collider.worldMatrix();
}

}  // namespace eng
