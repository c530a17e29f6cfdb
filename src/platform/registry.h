// The one registry of component classes: each class describes, once, its public fields
// (so scenes and templates can set them by name) and its by-name operations (reached by
// buttons and delayed calls).
//
//   struct Spinner : eng::Component {
//     float Speed = 90;                       // the default lives here, and only here
//     void Reverse() { Speed = -Speed; }
//     template <class C> static void describe(eng::ClassInfo<C>& c) {
//       c.field("Speed", &C::Speed, "degrees per second");
//       c.op("Reverse", &C::Reverse);
//     }
//   };
//   registry.add<Spinner>("Spinner");
//
// A derived class calls its base's describe first, so it inherits the base's fields.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/field_codec.h"

namespace eng {

class Component;

// An argument a button passes to its handler (none, a number or a text).
using OpArg = nlohmann::json;

struct FieldInfo {
  std::string name;
  std::string description;
  std::function<void(Component&, const nlohmann::json&, LinkContext&)> read;
  std::function<nlohmann::json(const Component&)> write;
};

struct OpInfo {
  std::string name;
  std::function<void(Component&, const OpArg&)> call;
  bool takesArg = false;
};

class ClassInfoBase {
 public:
  explicit ClassInfoBase(std::string name) : name_(std::move(name)) {}
  virtual ~ClassInfoBase() = default;
  const std::string& name() const { return name_; }
  // A new component of the class, knowing the name it was made under.
  virtual std::unique_ptr<Component> make() const = 0;
  const FieldInfo* field(std::string_view n) const;
  const OpInfo* op(std::string_view n) const;
  const std::vector<FieldInfo>& fields() const { return fields_; }
  // Resource paths the class loads during play (object templates it makes, pictures it
  // shows, sounds it plays), which a scene holding it checks when it loads.
  const std::vector<std::string>& spawned() const { return spawns_; }
  // Sets the fields given in `values` (an object of name: value); unknown names throw.
  void readFields(Component& c, const nlohmann::json& values, LinkContext& links) const;

 protected:
  std::string name_;
  std::vector<FieldInfo> fields_;
  std::vector<OpInfo> ops_;
  std::vector<std::string> spawns_;
  void stamp(Component& c) const;
};

template <class T>
class ClassInfo : public ClassInfoBase {
 public:
  using Maker = std::function<std::unique_ptr<T>()>;
  ClassInfo(std::string name, Maker maker) : ClassInfoBase(std::move(name)), maker_(std::move(maker)) {}
  std::unique_ptr<Component> make() const override {
    std::unique_ptr<T> c = maker_ ? maker_() : std::make_unique<T>();
    stamp(*c);
    return c;
  }

  // Declares resource paths the class loads during play (see spawned()).
  ClassInfo& spawns(const std::vector<std::string>& paths) {
    spawns_.insert(spawns_.end(), paths.begin(), paths.end());
    return *this;
  }

  // `within`: when above 0, the field's numbers lie within +-within (sizes the physics takes).
  template <class V, class Owner>
  ClassInfo& field(std::string n, V Owner::*member, std::string description = {}, float within = 0) {
    V T::*m = member;
    fields_.push_back({std::move(n), std::move(description),
                       [m, within](Component& c, const nlohmann::json& j, LinkContext& ctx) {
                         if (within > 0) detail::requireWithin(j, within);
                         FieldCodec<V>::read(j, static_cast<T&>(c).*m, ctx);
                       },
                       [m](const Component& c) { return FieldCodec<V>::write(static_cast<const T&>(c).*m); }});
    return *this;
  }
  template <class Owner>
  ClassInfo& op(std::string n, void (Owner::*fn)()) {
    void (T::*f)() = fn;
    ops_.push_back({std::move(n), [f](Component& c, const OpArg&) { (static_cast<T&>(c).*f)(); }, false});
    return *this;
  }
  template <class Owner, class A>
  ClassInfo& op(std::string n, void (Owner::*fn)(A)) {
    void (T::*f)(A) = fn;
    ops_.push_back({std::move(n),
                    [f](Component& c, const OpArg& a) {
                      (static_cast<T&>(c).*f)(a.get<std::remove_cvref_t<A>>());
                    },
                    true});
    return *this;
  }

 private:
  Maker maker_;
};

class Registry {
 public:
  template <class T>
  void add(std::string name) {
    add<T>(std::move(name), {});
  }
  // One class behind several names written in data, each made by its own maker (which
  // can hand the new component what its name stands for). A component of the class made
  // in code takes the first name it was registered under.
  template <class T>
  void add(std::string name, typename ClassInfo<T>::Maker maker) {
    // A second class under a name would silently take the place of the first.
    if (classes_.count(name)) throw std::logic_error("the component class '" + name + "' is registered twice");
    auto info = std::make_unique<ClassInfo<T>>(name, std::move(maker));
    T::describe(*info);
    byType_.emplace(std::type_index(typeid(T)), info.get());
    classes_[std::move(name)] = std::move(info);
  }
  const ClassInfoBase* find(std::string_view name) const;
  const ClassInfoBase* find(std::type_index type) const;
  // Makes a component of the named class; throws naming an unknown class.
  std::unique_ptr<Component> make(std::string_view name) const;
  std::vector<std::string> names() const;  // in alphabetical order

 private:
  // Hashed: a level's load looks up the class of every component it builds.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view n) const { return std::hash<std::string_view>{}(n); }
  };
  std::unordered_map<std::string, std::unique_ptr<ClassInfoBase>, NameHash, std::equal_to<>> classes_;
  std::map<std::type_index, const ClassInfoBase*> byType_;
};

// Registers the engine's own components (bodies, colliders, sprites, UI, sounds...).
void registerEngineComponents(Registry& registry);

}  // namespace eng
