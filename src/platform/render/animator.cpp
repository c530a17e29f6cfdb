/*
 * Steps each animator's state machine and sends the current clip's picture, opacity, offset and
 * scale to the AnimatedTarget on the same object. Once per frame Animations::animate calls
 * advance, which takes at most one transition, moves the clip time and then applies the clip at
 * that time. Controllers are loaded while scene data is read or on first use through data(), which
 * also sizes the flag array that parameter calls and transition checks index. enter only selects
 * and resets a state, so its callers follow it with apply.
 */
#include "platform/render/animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/render/animated_target.h"

namespace eng {

void FieldCodec<AnimatorControllerRef>::read(const nlohmann::json& j, AnimatorControllerRef& v, LinkContext& ctx) {
  // Dropping the old data first means a failed read cannot leave the previous path's controller in
  // place.
  v.data.reset();
  if (j.is_null()) {
    v.path.clear();
    return;
  }
  if (!j.is_string()) throw FieldError("expected an animator controller's resource path, got " + j.dump());
  v.path = j.get<std::string>();
  Animations* animations = ctx.world ? ctx.world->system<Animations>() : nullptr;
  if (!animations) return;  // loaded on first use instead
  bool found = false;
  try {
    found = ctx.world->resources().exists(v.path, ".json");
  } catch (const DataError& e) {
    throw FieldError(e.reason);
  }
  if (!found) throw FieldError("there is no animator controller '" + v.path + "'");
  v.data = animations->library().controller(v.path);  // errors inside it name its own file
}

bool Animations::preload(World& world, const std::string& resource) {
  if (world.resources().foundAsAnother(resource, ".json") || !world.resources().exists(resource, ".json")) return false;
  try {
    library_.controller(resource);
  } catch (const DataError&) {
    return false;  // not a controller, or a broken one: the scene's build names it
  }
  return true;
}

void Animations::resourcesUsedBy(World& world, const std::string& resource, std::vector<std::string>& out) {
  if (world.resources().foundAsAnother(resource, ".json") || !world.resources().exists(resource, ".json")) return;
  try {
    // The library keeps its own reference to the controller, so the states outlive the temporary
    // pointer. A picture used by several frames or states is appended each time, so `out` can hold
    // duplicates.
    for (const AnimatorState& state : library_.controller(resource)->states)
      if (state.clip) out.insert(out.end(), state.clip->frames.begin(), state.clip->frames.end());
  } catch (const DataError&) {
    // A broken controller is named with its line when the scene is built.
  }
}

void Animator::setController(const std::string& path) {
  controller.path = path;
  controller.data.reset();
  // Emptying the flags makes data() recreate them all as false, even when both controllers have
  // the same number of parameters.
  values.clear();
  state = -1;
  if (!running()) return;
  if (const AnimatorController* c = data()) {
    enter(c->defaultState);
    apply();
  }
}

// --- parameters ----------------------------------------------------------------------

const AnimatorController* Animator::data() {
  if (!controller.data && !controller.path.empty()) {
    Animations* a = world().system<Animations>();
    if (!a) throw std::logic_error("an Animator needs the Animations subsystem (eng::installRender)");
    controller.data = a->library().controller(controller.path);
  }
  // Flags are recreated only when their count differs, so they survive a disable and enable. After
  // this, each parameter index of the controller is valid in `values`.
  if (controller.data && values.size() != controller.data->parameters.size())
    values.assign(controller.data->parameters.size(), 0);
  return controller.data.get();
}

// Gives an index within `values`, or -1 after a warning. It loads nothing itself, so the setters
// call data() first. The warning key leaves out the object: many enemies sharing one controller
// log a missing name once, with the path of the first.
int Animator::parameterFor(std::string_view name, const char* operation) const {
  const AnimatorController* c = dataIfLoaded();
  int p = c ? c->parameterIndex(name) : -1;
  if (p >= 0 && static_cast<size_t>(p) < values.size()) return p;
  if (Animations* a = world().system<Animations>()) {
    std::string where = c ? c->path : std::string("no controller");
    a->warnOnce(where + "#" + std::string(name), "Animator on '" + object().path() + "' (" + where +
                                                     ") has no parameter '" + std::string(name) + "'; " +
                                                     operation + " ignored");
  }
  return -1;
}

void Animator::setBool(std::string_view name, bool value) {
  data();
  if (int p = parameterFor(name, "setBool"); p >= 0) values[p] = value;
}

bool Animator::getBool(std::string_view name) const {
  int p = parameterFor(name, "getBool");
  return p >= 0 && values[p];
}

// A set trigger is kept across frames until a transition uses it up or code clears it.
void Animator::setTrigger(std::string_view name) {
  data();
  if (int p = parameterFor(name, "setTrigger"); p >= 0) values[p] = 1;
}

void Animator::resetTrigger(std::string_view name) {
  data();
  if (int p = parameterFor(name, "resetTrigger"); p >= 0) values[p] = 0;
}

// Asks without causing the log line that an unknown name brings elsewhere.
bool Animator::hasParameter(std::string_view name) const {
  const AnimatorController* c = dataIfLoaded();
  return c && c->parameterIndex(name) >= 0;
}

// --- states --------------------------------------------------------------------------

void Animator::play(std::string_view stateName) {
  const AnimatorController* c = data();
  int s = c ? c->stateIndex(stateName) : -1;
  if (s < 0) {
    if (Animations* a = world().system<Animations>())
      a->warnOnce((c ? c->path : std::string()) + "#state " + std::string(stateName),
                  "Animator on '" + object().path() + "' has no state '" + std::string(stateName) + "'");
    return;
  }
  // Entering the state already playing restarts its clip. No conditions are checked and no trigger
  // is used up.
  enter(s);
  apply();
}

const Clip* Animator::clip() const {
  const AnimatorController* c = dataIfLoaded();
  return c && state >= 0 ? c->states[state].clip.get() : nullptr;
}

std::string Animator::currentStateName() const {
  const AnimatorController* c = dataIfLoaded();
  return c && state >= 0 ? c->states[state].name : std::string();
}

const std::string& Animator::currentClipName() const {
  static const std::string none;
  const Clip* k = clip();
  return k ? k->name : none;
}

float Animator::normalizedTime() const {
  const Clip* k = clip();
  if (!k) return 0;
  // Time runs on past the length: 3 seconds into a 2 second clip gives 1.5. A clip of length 0
  // counts as ended at once, while a state without a clip stays at 0 and so never meets an atEnd
  // condition.
  return k->length > 0 ? time / k->length : 1;
}

bool Animator::isPlaying() const {
  const Clip* k = clip();
  return k && (k->loop || time < k->length);
}

void Animator::enter(int s) {
  state = s;
  time = 0;
  // No frame has this index, so the next apply sets the picture even if the frame number is the
  // same as in the last clip.
  shownFrame = SIZE_MAX;
  const Clip* k = clip();
  // A state without a clip leaves on the target whatever the previous clip applied. Opacity is not
  // reset below either, so a clip without alpha keys keeps the last value.
  if (!target || !k) return;
  // Drawing offsets belong to the clip that made them.
  if (k->offset.empty()) target->setAnimatedOffset({0, 0});
  if (k->scale.empty()) target->setAnimatedScale({1, 1});
}

// Only tests. The trigger is cleared by takeTransition once everything holds, so a transition
// blocked by another condition does not use it up.
bool Animator::holds(const AnimatorTransition& t) const {
  for (const auto& c : t.when)
    if (bool(values[c.parameter]) != c.value) return false;
  if (t.trigger >= 0 && !values[t.trigger]) return false;
  if (t.atEnd && normalizedTime() < 1) return false;
  return true;
}

// Needs loaded data and flags sized to it, which advance ensures through data().
bool Animator::takeTransition() {
  const AnimatorController& c = *dataIfLoaded();
  for (bool fromAny : {true, false}) {
    for (const AnimatorTransition& t : c.transitions) {
      if (fromAny != (t.from == AnimatorTransition::kAnyState) || (!fromAny && t.from != state)) continue;
      // A flag held true must not restart the state it leads to every frame; a trigger may.
      if (fromAny && t.to == state && t.trigger < 0) continue;
      if (!holds(t)) continue;
      if (t.trigger >= 0) values[t.trigger] = 0;
      enter(t.to);
      // Stopping here limits a frame to one transition: going from Idle through Walk to Run takes
      // two frames.
      return true;
    }
  }
  return false;
}

void Animator::apply() {
  const Clip* k = clip();
  if (!target || !k) return;
  // A still clip (one picture or none, no keys) shows the same at any time: most of a
  // level's animators stand in one (an enemy trapped, an idle prop) most of the time.
  if (k->frames.size() <= 1 && k->alpha.empty() && k->offset.empty() && k->scale.empty()) {
    if (!k->frames.empty() && shownFrame != 0) {
      target->setPicture(k->frames[0]);
      shownFrame = 0;
    }
    return;
  }
  // With length 2 and time 5 a looping clip shows its value at 1, and one that does not loop stays
  // at 2. Length 0 is handled first because fmod by zero gives NaN.
  float t = k->length <= 0 ? 0 : k->loop ? std::fmod(time, k->length) : std::min(time, k->length);
  if (!k->frames.empty()) {
    size_t f = k->frameAt(t);
    if (f != shownFrame) {
      target->setPicture(k->frames[f]);
      shownFrame = f;
    }
  }
  if (!k->alpha.empty()) target->setAlpha(k->alpha.at(t).x);
  if (!k->offset.empty()) target->setAnimatedOffset(k->offset.at(t));
  if (!k->scale.empty()) target->setAnimatedScale(k->scale.at(t));
}

void Animator::advance(float seconds) {
  const AnimatorController* c = data();
  if (!c || state < 0 || seconds <= 0) return;
  takeTransition();
  // The state is looked up after the transition, so a state just entered uses its own speed and
  // already advances by this frame. For example, 0.1 seconds at speed 2 and state speed 0.5 adds
  // 0.1.
  time += seconds * speed * c->states[state].speed;
  apply();
}

void Animator::onEnable() {
  if (Animations* a = world().system<Animations>()) a->add(*this);
  // Without a target the states and transitions still run, but nothing is shown.
  target = object().get<AnimatedTarget>();
  state = -1;
  if (const AnimatorController* c = data()) {
    enter(c->defaultState);
    apply();
  }
}

void Animator::onDisable() {
  if (Animations* a = world().system<Animations>()) a->remove(*this);
}

// --- the subsystem -------------------------------------------------------------------

void Animations::add(Animator& a) { animators_.push_back(&a); }

void Animations::remove(Animator& a) {
  animators_.erase(std::remove(animators_.begin(), animators_.end(), &a), animators_.end());
}

void Animations::animate(World& world) {
  // Going by index with the size read again each round stays valid if an add during the loop makes
  // the vector reallocate.
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator& a = *animators_[i];
    a.advance(a.unscaledTime ? world.time.unscaledDeltaTime : world.time.deltaTime);
  }
}

void Animations::warnOnce(const std::string& key, const std::string& line) {
  if (warned_.insert(key).second) logLine(line);
}

}  // namespace eng
