// Small value types shared by the whole engine: 2D/3D vectors, colours, rectangles.
#pragma once

#include <cmath>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
// The largest coordinate, size or scale data may give an object or a collider, in world
// units: a level is some hundred units wide, and Box2D stays sound well inside this.
constexpr float kMaxWorldExtent = 1e6f;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
};

inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
inline float distance(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}
// `from` moved straight towards `to` by at most `maxStep`; exactly `to` once within reach.
inline Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
  float d = distance(from, to);
  if (d <= maxStep || d == 0) return to;
  return from + (to - from) * (maxStep / d);
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

// Axis-aligned rectangle by its centre and half size (world units or pixels).
struct Rect {
  Vec2 center;
  Vec2 extents;
  constexpr float left() const { return center.x - extents.x; }
  constexpr float right() const { return center.x + extents.x; }
  constexpr float bottom() const { return center.y - extents.y; }
  constexpr float top() const { return center.y + extents.y; }
  constexpr bool contains(Vec2 p) const {
    return p.x >= left() && p.x <= right() && p.y >= bottom() && p.y <= top();
  }
};

// A 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  constexpr Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine inverse() const;
  constexpr float determinant() const { return a * d - b * c; }
};

inline Affine Affine::inverse() const {
  float det = determinant();
  if (det == 0) return {};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace eng
