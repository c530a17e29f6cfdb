// The component base: a piece of behaviour attached to a scene object.
//
// Hooks, in the order the engine calls them for one component:
//   onCreate       once, the first time the object is active in the hierarchy (after all
//                  fields from data are set and every object of its scene or template exists).
//   onEnable       each time the component starts running (object shown, component enabled).
//   onFirstFrame   once, before the component's first onFrame; onPhysicsStep is not called
//                  before it, so a component's first physics step always sees it started.
//   onFrame        every frame while running.
//   onPhysicsStep  every fixed physics step (0.02 s of game time) while running.
//   onContactBegin/End, onTriggerEnter/Exit
//                  after the physics step that produced them, with the other object.
//   onDisable      each time it stops running (object hidden or destroyed, component disabled).
//   onDestroy      once, when its object is removed at the end of a frame.
// The defaults do nothing; overrides need not call the base. A default onFrame or
// onPhysicsStep notes that the class has none, and the World stops calling it, so a
// component pays only for the hooks it has.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace eng {

class Object;
class World;
class ClassInfoBase;

// What a component learns about a contact or trigger event. The other object may be
// destroyed by the handler; `other` then reads empty for later handlers.
struct Contact {
  Ref<Object> other;
  std::string otherTag;
  int otherLayer = 0;
  Vec2 otherPosition;
  Ref<Component> ownCollider;
  Ref<Component> otherCollider;
  Vec2 point;   // a point of the contact (collisions only)
  Vec2 normal;  // from this object towards the other (collisions only)
  // The other body's velocity as the contact was found, before the step resolved it (so a
  // light body that hit a heavy one still tells where it came from); zero without a body.
  Vec2 otherVelocity;
};

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  World& world() const;
  Handle handle() const { return handle_; }
  // The class name as written in data, e.g. "PlayerController".
  const std::string& typeName() const;
  const ClassInfoBase* classInfo() const { return info_; }

  // Running: enabled and the object active in the hierarchy.
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  bool running() const;

  // --- delayed calls by name, on game time; they still run while the object is hidden
  // and are dropped when it is destroyed. An unknown name is an error naming it.
  void invoke(std::string_view op, float seconds);
  void invokeRepeating(std::string_view op, float seconds, float interval);
  void cancelInvoke(std::string_view op);
  void cancelInvoke();
  bool isInvoking(std::string_view op) const;
  // Calls one of the class's by-name operations now (buttons, delayed calls).
  void call(std::string_view op);

  // --- waiting routines: paused while the object is hidden, ended when it is destroyed.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

 protected:
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onFirstFrame() {}
  virtual void onFrame() { lacksHooks_ |= kLacksFrame; }
  virtual void onPhysicsStep() { lacksHooks_ |= kLacksPhysicsStep; }
  virtual void onContactBegin(const Contact&) {}
  virtual void onContactEnd(const Contact&) {}
  virtual void onTriggerEnter(const Contact&) {}
  virtual void onTriggerExit(const Contact&) {}
  virtual void onDestroy() {}

 private:
  friend class Object;
  friend class World;
  friend class SceneLoader;
  friend class ClassInfoBase;
  static constexpr uint8_t kLacksFrame = 1;
  static constexpr uint8_t kLacksPhysicsStep = 2;
  // Its place in the World's lists (every component; those with onFrame; with
  // onPhysicsStep), so leaving them costs nothing.
  enum List { kAll, kFrame, kPhysicsStep, kLists };
  uint32_t slot_[kLists] = {};
  Object* object_ = nullptr;
  const std::type_info* type_ = nullptr;  // its own class, for finding by exact type
  const ClassInfoBase* info_ = nullptr;
  Handle handle_;
  bool enabled_ = true;
  bool created_ = false;
  bool running_ = false;     // onEnable delivered, onDisable not yet
  bool firstFrameDone_ = false;
  uint8_t lacksHooks_ = 0;
};

}  // namespace eng
