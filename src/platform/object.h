// Scene objects: a name, a tag, a layer, an active flag, a parent with ordered children,
// a transform, and the components that give the object its behaviour.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/component.h"
#include "platform/field_codec.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace eng {

class Component;
class World;

// Local transform. Rotation is Euler degrees about x, y, z; in this 2D engine a turn of
// 180 degrees about y mirrors the object (and its children) horizontally and z rotates it.
struct Transform {
  Vec3 position;
  Vec3 rotation;
  Vec3 scale{1, 1, 1};
};

class Object {
 public:
  Object(World& world, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // --- identity
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  // Changing the layer refilters the object's colliders at once.
  void setLayer(int layer);
  World& world() const { return *world_; }
  Handle handle() const { return handle_; }
  Ref<Object> ref() { return Ref<Object>(this); }

  // --- activity. A component runs only while its object is active in the hierarchy.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // --- hierarchy
  Object* parent() const { return parent_; }
  // Moves this object under `newParent` (nullptr: a scene root). With keepWorldPosition the
  // object stays where it is on screen; otherwise its local transform is kept.
  void setParent(Object* newParent, bool keepWorldPosition = true);
  size_t childCount() const { return children_.size(); }
  Object* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  // A direct child by name, hidden children included; a path "A/B" walks down.
  Object* find(std::string_view path) const;
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  Object& root();

  // --- transform (local)
  const Transform& local() const { return local_; }
  // Setting the value it holds, bit for bit, changes nothing and keeps the world matrices
  // below (game code and physics set most transforms every frame, mostly to what they hold).
  Vec3 localPosition() const { return local_.position; }
  void setLocalPosition(Vec3 p) { setPart(local_.position, p); }
  Vec3 localRotation() const { return local_.rotation; }
  void setLocalRotation(Vec3 r) { setPart(local_.rotation, r); }
  Vec3 localScale() const { return local_.scale; }
  void setLocalScale(Vec3 s) { setPart(local_.scale, s); }

  // --- transform (world)
  Affine localMatrix() const;
  Affine worldMatrix() const;
  Vec3 position() const;
  void setPosition(Vec3 p);
  void setPosition(Vec2 p) { setPosition(Vec3{p.x, p.y, position().z}); }
  // World rotation about z in degrees, and whether the object is drawn mirrored.
  float worldAngle() const;
  bool worldMirrored() const;
  // Euler rotation in world space (the parents' rotations summed; the game sets and reads
  // rotations of root objects mostly, where this equals the local rotation).
  Vec3 rotation() const;
  void setRotation(Vec3 r);
  Vec3 lossyScale() const;
  // Offset added when drawing, so bodies can be drawn between two physics steps.
  Vec2 drawOffset;
  // Another object whose drawing offset this one takes on the axes given (a camera that
  // follows the Hero is drawn where he is drawn, so he does not judder in the view), in
  // the given share (a background that moves with half the camera's motion takes half);
  // children are drawn with it.
  struct DrawFollow {
    Ref<Object> source;
    bool x = false;
    bool y = false;
    float share = 1;
  } drawFollow;
  Vec2 drawPosition() const;

  // --- components
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  void attach(std::unique_ptr<Component> c);
  // A component of class T, or of a class derived from it. One of exactly T is found by
  // its type alone and comes before derived ones; only then are the others cast.
  template <class T>
  T* get() const {
    if constexpr (std::is_base_of_v<Component, T>) {
      for (auto& c : components_)
        if (c->type_ == &typeid(T)) return static_cast<T*>(c.get());
    }
    if constexpr (!std::is_final_v<T>) {
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* getInChildren(bool includeHidden = false) const;
  template <class T>
  T* getInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (T* t = o->get<T>()) return t;
    return nullptr;
  }
  template <class T>
  void getAllInChildren(std::vector<T*>& out, bool includeHidden = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* componentByType(std::string_view typeName) const;

  // --- life
  // Requests removal at the end of the frame, with all children.
  void destroy();
  bool destroyRequested() const { return destroyRequested_; }
  // The object survives scene loads (it must be a scene root).
  void keepAcrossScenes();
  bool keptAcrossScenes() const { return kept_; }
  // Object path from its scene root, "Root/Child/Sub", for messages.
  std::string path() const;
  // The template the object was made from ("Prefabs/Characters/Zombie1"); empty for an
  // object written out in its scene or inside a template.
  const std::string& templatePath() const { return templatePath_; }

 private:
  friend class World;
  friend class SceneLoader;
  void refreshActive(bool parentActive);
  void notifyEnabled(bool enabled);
  // The world matrix is kept until this object's or a parent's transform changes.
  void transformChanged();
  void setPart(Vec3& part, Vec3 to) {
    if (std::memcmp(&part, &to, sizeof to) == 0) return;
    part = to;
    transformChanged();
  }
  // The parent was set from outside (while building): nothing cached below holds.
  void parentChanged() {
    worldMatrixValid_ = true;
    transformChanged();
  }

  World* world_;
  Handle handle_;
  std::string name_;
  std::string tag_;
  std::string templatePath_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when the object joins the scene
  bool created_ = false;            // onCreate has run for its components
  bool destroyRequested_ = false;
  bool kept_ = false;
  bool inScene_ = false;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform local_;
  mutable Affine world_matrix_;
  mutable bool worldMatrixValid_ = false;
};

template <class T>
T* Object::getInChildren(bool includeHidden) const {
  if (!includeHidden && !activeInHierarchy_ && inScene_) return nullptr;
  if (T* t = get<T>()) return t;
  for (auto& ch : children_)
    if (T* t = ch->getInChildren<T>(includeHidden)) return t;
  return nullptr;
}

template <class T>
void Object::getAllInChildren(std::vector<T*>& out, bool includeHidden) const {
  if (!includeHidden && !activeInHierarchy_ && inScene_) return;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (auto& ch : children_) ch->getAllInChildren<T>(out, includeHidden);
}

}  // namespace eng

namespace eng {

template <class T>
T* componentOfLinkTarget(Object* target, const std::string& path) {
  if (!target) return nullptr;
  T* c = target->get<T>();
  if (!c) throw FieldError("the object at '" + path + "' has no component of the linked type");
  return c;
}

template <class T>
nlohmann::json FieldCodec<Ref<T>>::write(const Ref<T>& v) {
  T* t = v.get();
  if (!t) return nullptr;
  if constexpr (std::is_same_v<T, Object>) {
    return "/" + t->path();
  } else {
    return "/" + t->object().path();
  }
}

}  // namespace eng
