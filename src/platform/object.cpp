/*
 * Implements a tree of scene objects in which a parent owns its children and components, and roots
 * are handed to the World. Active state flows down the tree through refreshActive, which starts or
 * stops components where the effective state changes. World matrices are built on demand from
 * parent to child and cached. A transform or parent change clears those caches downwards, so reads
 * after it recompute. Position, angle and mirroring are read from these matrices, while Euler
 * rotation, scale and z are combined by walking up the parents.
 */
#include "platform/object.h"

#include <cmath>

#include "platform/component.h"
#include "platform/world.h"

namespace eng {

namespace {
// The sign of the turn does not matter, and exactly 90 or 270 degrees is not mirrored. For
// example, 540 leaves 180 and mirrors, while 360 leaves 0 and does not.
bool mirroredByY(float degreesY) {
  float r = std::fabs(degreesY);
  if (r <= 90.0f) return false;  // what the remainder gives below a whole turn, without it
  r = std::fmod(r, 360.0f);
  return r > 90.0f && r < 270.0f;
}
}  // namespace

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {
  world.registerObject(*this);
}

Object::~Object() {
  // Children and components go with their object; their handles were removed by the World.
  children_.clear();
  // Without the explicit clears, members would go in reverse order of declaration, components
  // before children.
  components_.clear();
}

void Object::setLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  world_->layerChanged(*this);
}

void Object::setActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  // Outside the scene only the object's own flag is stored, and no component is started or
  // stopped.
  if (inScene_) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::refreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    // Set before the hooks run, so they read the new state and attach starts a component they add
    // to an active object.
    activeInHierarchy_ = now;
    world_->structureChanged();
    notifyEnabled(now);
  }
  // The size is read again on each pass because hooks may add children, which can reallocate the
  // vector.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(now);
}

void Object::notifyEnabled(bool enabled) {
  // Components added by a hook are handled by attach; iterate over the ones here now.
  size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (enabled) {
      world_->startComponent(c);
    } else {
      world_->stopComponent(c);
    }
  }
}

void Object::setParent(Object* newParent, bool keepWorldPosition) {
  if (newParent == parent_) return;
  // Read before the link changes, since both values depend on the old parent. Scale is not
  // captured, so the local scale stays as it is.
  Vec3 worldPos = position();
  Vec3 worldRot = rotation();
  std::unique_ptr<Object> self;
  if (parent_) {
    auto& sib = parent_->children_;
    for (auto it = sib.begin(); it != sib.end(); ++it)
      if (it->get() == this) {
        self = std::move(*it);
        sib.erase(it);
        break;
      }
  } else {
    self = world_->takeRoot(*this);
  }
  parent_ = newParent;
  // Must follow the new parent_. It marks the matrix valid first, so that transformChanged does
  // not return early and skip the children.
  parentChanged();
  world_->structureChanged();
  if (newParent) {
    newParent->children_.push_back(std::move(self));
  } else {
    world_->addRoot(std::move(self));
  }
  if (keepWorldPosition) {
    setPosition(worldPos);
    setRotation(worldRot);
  }
  if (inScene_) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// An empty path gives this object, a step that finds nothing gives nullptr, and the first of
// several children with the same name wins. "A/../B" enters A, returns here, then enters B.
Object* Object::find(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    if (part == ".") {
      next = cur;
    } else if (part == "..") {
      next = cur->parent_;
    } else {
      for (auto& ch : cur->children_)
        if (ch->name_ == part) {
          next = ch.get();
          break;
        }
    }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(cur);
}

Object& Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

Affine Object::localMatrix() const {
  const Transform& t = local_;
  float rad = t.rotation.z * kDegToRad;
  // Unturned (most objects): the cosine and sine of (signed) zero, without working them out.
  float cs = rad == 0 ? 1.0f : std::cos(rad), sn = rad == 0 ? rad : std::sin(rad);
  // A y turn of 180 with scale (2, 3) and no z turn gives x axis (-2, 0) and y axis (0, 3).
  float sx = t.scale.x * (mirroredByY(t.rotation.y) ? -1.0f : 1.0f);
  float sy = t.scale.y;
  // T * R(z) * S(mirror and scale)
  return {cs * sx, sn * sx, -sn * sy, cs * sy, t.position.x, t.position.y};
}

Affine Object::worldMatrix() const {
  if (!worldMatrixValid_) {
    // Computing a child also validates its ancestors. transformChanged relies on this when it
    // stops at an invalid object.
    world_matrix_ = parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
    worldMatrixValid_ = true;
  }
  return world_matrix_;
}

void Object::transformChanged() {
  // Children hold matrices built on this one; an invalid one's children are invalid too.
  if (!worldMatrixValid_) return;
  worldMatrixValid_ = false;
  for (auto& c : children_) c->transformChanged();
}

// Parent scale and rotation affect x and y, but z is a plain sum. Under a root at (10, 0, 1)
// turned 90 degrees about z, local (2, 0, 3) becomes (10, 2, 4).
Vec3 Object::position() const {
  float z = local_.position.z;
  for (const Object* p = parent_; p; p = p->parent_) z += p->local_.position.z;
  if (!parent_) return local_.position;
  Vec2 w = parent_->worldMatrix().apply(local_.position.xy());
  return {w.x, w.y, z};
}

void Object::setPosition(Vec3 p) {
  if (!parent_) {
    setLocalPosition(p);
    return;
  }
  float parentZ = parent_->position().z;
  Vec2 l = parent_->worldMatrix().inverse().apply(p.xy());
  setLocalPosition({l.x, l.y, p.z - parentZ});
}

float Object::worldAngle() const {
  Affine m = worldMatrix();
  float sign = m.determinant() < 0 ? -1.0f : 1.0f;
  // Undo the mirror on x before reading the angle of the x axis.
  return std::atan2(m.b * sign, m.a * sign) / kDegToRad;
}

// Two mirrors cancel out, such as a mirrored child under a mirrored parent.
bool Object::worldMirrored() const { return worldMatrix().determinant() < 0; }

// The sum is not wrapped: 350 under a parent at 20 reads 370, whereas worldAngle stays within 180
// either way.
Vec3 Object::rotation() const {
  Vec3 r = local_.rotation;
  for (const Object* p = parent_; p; p = p->parent_) r = r + p->local_.rotation;
  return r;
}

void Object::setRotation(Vec3 r) {
  Vec3 parentRot = parent_ ? parent_->rotation() : Vec3{};
  setLocalRotation(r - parentRot);
}

Vec3 Object::lossyScale() const {
  Vec3 s = local_.scale;
  for (const Object* p = parent_; p; p = p->parent_)
    s = {s.x * p->local_.scale.x, s.y * p->local_.scale.y, s.z * p->local_.scale.z};
  return s;
}

Vec2 Object::drawPosition() const {
  Vec2 off;
  for (const Object* o = this; o; o = o->parent_) {
    off += o->drawOffset;
    // An object naming itself as source is skipped, as it would recurse without end.
    if (const Object* src = o->drawFollow.source.get(); src && src != o) {
      // Only the source's shift from its true position is taken: a shift of 0.4 with share 0.5
      // adds 0.2.
      Vec2 theirs = (src->drawPosition() - src->position().xy()) * o->drawFollow.share;
      if (o->drawFollow.x) off.x += theirs.x;
      if (o->drawFollow.y) off.y += theirs.y;
    }
  }
  return position().xy() + off;
}

void Object::attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.object_ = this;
  // The dynamic type, which get compares to find an exact match without a cast.
  ref.type_ = &typeid(ref);
  if (!ref.info_) ref.info_ = world_->classInfoFor(ref);
  components_.push_back(std::move(c));
  world_->registerComponent(ref);
  // Comes last, so the component is already owned, typed and registered when it starts.
  if (inScene_ && activeInHierarchy_) world_->startComponent(ref);
}

Component* Object::componentByType(std::string_view typeName) const {
  for (auto& c : components_)
    if (c->info_ && c->info_->name() == typeName) return c.get();
  return nullptr;
}

void Object::destroy() {
  if (destroyRequested_) return;
  destroyRequested_ = true;
  world_->requestDestroy(*this);
}

void Object::keepAcrossScenes() {
  // Only a scene root can outlive its scene; a kept child is moved to the root, as the
  // game relies on the object itself surviving.
  if (parent_) setParent(nullptr, true);
  kept_ = true;
}

// Begins with the root's own name, whereas find on the root expects a path starting at one of its
// children.
std::string Object::path() const {
  std::string p = name_;
  for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

}  // namespace eng
