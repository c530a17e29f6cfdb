/*
 * Connects a component to its object's World. Delayed calls, routines and starting or stopping are
 * handed to the World with this component as their owner, while call() looks an operation up by
 * name in the class info and runs it at once. Most of these need object_ to be set, since world()
 * goes through it.
 */
#include "platform/component.h"

#include <stdexcept>

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace eng {

World& Component::world() const { return object_->world(); }

World& worldOf(const Object& o) { return o.world(); }
World& worldOf(const Component& c) { return c.object().world(); }
Handle handleOf(const Object& o) { return o.handle(); }
Handle handleOf(const Component& c) { return c.handle(); }
const HandleTable& handleTableOf(const World& w) { return w.handles(); }

const std::string& Component::typeName() const {
  // Static, because the function returns a reference that must stay valid after the call.
  static const std::string unknown = "(unregistered component)";
  return info_ ? info_->name() : unknown;
}

void Component::setEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  // While the object is missing or inactive just the flag changes, and no start or stop is
  // delivered.
  if (!object_ || !object_->activeInHierarchy()) return;
  if (e) {
    world().startComponent(*this);
  } else {
    world().stopComponent(*this);
  }
}

bool Component::running() const { return running_; }

void Component::invoke(std::string_view op, float seconds) {
  // The name is copied because the view may not live until the call is due. The last argument is
  // the repeat interval, 0 here.
  world().addDelayedCall(*this, std::string(op), seconds, 0);
}

void Component::invokeRepeating(std::string_view op, float seconds, float interval) {
  world().addDelayedCall(*this, std::string(op), seconds, interval);
}

void Component::cancelInvoke(std::string_view op) { world().cancelDelayedCalls(*this, op); }
void Component::cancelInvoke() { world().cancelDelayedCalls(*this, {}); }
bool Component::isInvoking(std::string_view op) const { return world().hasDelayedCall(*this, op); }

void Component::call(std::string_view op) {
  const OpInfo* info = info_ ? info_->op(op) : nullptr;
  if (!info) throw std::runtime_error(typeName() + " on '" + object_->path() + "' has no operation '" +
                                      std::string(op) + "'");
  info->call(*this, nullptr);
}

RoutineId Component::startRoutine(Routine routine) { return world().addRoutine(*this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { world().stopRoutine(id); }
void Component::stopAllRoutines() { world().stopRoutines(*this); }

}  // namespace eng
