// How a field's value is read from data and written back. One specialisation per type;
// the engine's resource types (pictures, sound clips) add their own next to their class.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/handle.h"
#include "platform/math.h"

namespace eng {

class Object;
class Component;
class World;

// A field value that is not what the field's type needs. The loader adds file and line.
struct FieldError : std::runtime_error {
  explicit FieldError(const std::string& what, std::string fieldName = {})
      : std::runtime_error(what), field(std::move(fieldName)) {}
  std::string field;  // the field the error is about, when known
};

// Collects links between objects written as object paths; they are resolved once every
// object of the scene or template exists. Paths are relative to the root being loaded
// (a template's root, or the scene's roots), "/Name/Child" looks among the scene's roots,
// "." is the object that has the field and "./Child" one of its children.
class LinkContext {
 public:
  using Apply = std::function<void(Object* target)>;
  struct Pending {
    std::string path;
    Apply apply;
    Object* base = nullptr;     // root the path is relative to; nullptr: the scene's roots
    Object* owner = nullptr;    // the object whose component has the field ("." and "./x")
    const void* document = nullptr;  // the JsonDocument being read, for messages
    std::string where;          // JSON pointer of the field, for messages
    const void* field = nullptr;  // the value the link will be written into
  };
  // A link to write into `field` once its target exists; a later value for the same field
  // (an instance overriding its template) replaces the earlier link.
  void defer(std::string path, Apply apply, const void* field) {
    cancel(field);
    pending.push_back({std::move(path), std::move(apply), base, owner, document, where ? where() : std::string(), field});
  }
  void cancel(const void* field) {
    if (!field) return;
    std::erase_if(pending, [field](const Pending& p) { return p.field == field; });
  }
  std::vector<Pending> pending;
  // Set by the loader while it reads a component's fields.
  Object* base = nullptr;
  Object* owner = nullptr;
  const void* document = nullptr;
  // The JSON pointer of the field being read, made only for a link (most fields are not).
  std::function<std::string()> where;
  World* world = nullptr;
};

template <class T, class = void>
struct FieldCodec;

namespace detail {
// A number of data as T, refused when T cannot hold it (1e39 for a float, 1e308 or 2.5 for
// an int): converting it anyway is undefined, and infinity would reach the physics.
template <class T>
T readNumber(const nlohmann::json& j) {
  if (!j.is_number()) throw FieldError("expected a number, got " + std::string(j.type_name()));
  using Limits = std::numeric_limits<T>;
  if constexpr (std::is_integral_v<T>) {
    // The lowest value and the highest plus one are powers of two, exact as doubles.
    constexpr double low = double(Limits::min()), pastHigh = (double(Limits::max() / 2) + 1) * 2;
    bool fits = false;
    if (j.is_number_float()) {
      double d = j.get<double>();
      if (d != std::floor(d)) throw FieldError("expected a whole number, got " + j.dump());
      fits = d >= low && d < pastHigh;
    } else if (j.is_number_unsigned()) {
      fits = j.get<uint64_t>() <= uint64_t(Limits::max());
    } else {
      int64_t i = j.get<int64_t>();
      fits = i >= 0 ? uint64_t(i) <= uint64_t(Limits::max()) : Limits::is_signed && i >= int64_t(Limits::min());
    }
    if (!fits)
      throw FieldError("the number " + j.dump() + " is beyond the whole numbers of this field (" +
                       std::to_string(Limits::min()) + " to " + std::to_string(Limits::max()) + ")");
  } else {
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(Limits::max()))
      throw FieldError("the number " + j.dump() + " is beyond the range of this field's numbers");
  }
  return j.get<T>();
}

// Refuses numbers of a field's value (a number, or an array of them) beyond +-bound.
void requireWithin(const nlohmann::json& j, float bound);
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void read(const nlohmann::json& j, T& v, LinkContext&) { v = detail::readNumber<T>(j); }
  static nlohmann::json write(const T& v) { return v; }
};

template <>
struct FieldCodec<bool> {
  static void read(const nlohmann::json& j, bool& v, LinkContext&) {
    if (!j.is_boolean()) throw FieldError("expected true or false, got " + j.dump());
    v = j.get<bool>();
  }
  static nlohmann::json write(bool v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static void read(const nlohmann::json& j, std::string& v, LinkContext&) {
    if (!j.is_string()) throw FieldError("expected a text, got " + j.dump());
    v = j.get<std::string>();
  }
  static nlohmann::json write(const std::string& v) { return v; }
};

namespace detail {
// Up to four numbers of an array, without a heap allocation: every position, size and
// colour of a level is read through here.
struct Floats {
  std::array<float, 4> v{};
  size_t size = 0;
  float operator[](size_t i) const { return v[i]; }
};
inline Floats readFloats(const nlohmann::json& j, size_t min, size_t max) {
  if (!j.is_array() || j.size() < min || j.size() > max)
    throw FieldError("expected an array of " + std::to_string(min) + " to " + std::to_string(max) +
                     " numbers, got " + j.dump());
  Floats out;
  for (auto& e : j) {
    if (!e.is_number()) throw FieldError("expected numbers, got " + j.dump());
    out.v[out.size++] = readNumber<float>(e);
  }
  return out;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
  static void read(const nlohmann::json& j, Vec2& v, LinkContext&) {
    auto f = detail::readFloats(j, 2, 2);
    v = {f[0], f[1]};
  }
  static nlohmann::json write(Vec2 v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vec3> {
  static void read(const nlohmann::json& j, Vec3& v, LinkContext&) {
    auto f = detail::readFloats(j, 2, 3);
    v = {f[0], f[1], f.size > 2 ? f[2] : 0.0f};
  }
  static nlohmann::json write(Vec3 v) { return {v.x, v.y, v.z}; }
};

// Colours as [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static void read(const nlohmann::json& j, Color& v, LinkContext&);
  static nlohmann::json write(Color v) { return {v.r, v.g, v.b, v.a}; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(const nlohmann::json& j, std::vector<T>& v, LinkContext& ctx) {
    if (!j.is_array()) throw FieldError("expected an array, got " + std::string(j.type_name()));
    // Links still waiting to be written into the old elements must not outlive them.
    for (auto& e : v) ctx.cancel(&e);
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::read(j[i], v[i], ctx);
  }
  static nlohmann::json write(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (auto& e : v) a.push_back(FieldCodec<T>::write(e));
    return a;
  }
};

// A link to an object or to a component on it, written as an object path.
Object* resolveLinkTarget(Object* target, const std::string& path);
template <class T>
T* componentOfLinkTarget(Object* target, const std::string& path);

template <class T>
struct FieldCodec<Ref<T>> {
  static void read(const nlohmann::json& j, Ref<T>& v, LinkContext& ctx) {
    if (j.is_null()) {
      ctx.cancel(&v);
      v.reset();
      return;
    }
    if (!j.is_string()) throw FieldError("expected an object path, got " + j.dump());
    std::string path = j.get<std::string>();
    ctx.defer(
        path,
        [&v, path](Object* target) {
          if constexpr (std::is_same_v<T, Object>) {
            v = target;
          } else {
            v = componentOfLinkTarget<T>(target, path);
          }
        },
        &v);
  }
  static nlohmann::json write(const Ref<T>& v);
};

}  // namespace eng
