#include "platform/world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <typeindex>

#include "platform/log.h"
#include "platform/scene_loader.h"

namespace eng {

namespace {
// A runaway guard: more delayed calls or routines than this at once is a fault that
// must be seen, not a slowdown that creeps up.
constexpr size_t kMaxDelayedCalls = 20000;
constexpr size_t kMaxRoutines = 20000;

void destroyChain(Routine::Handle h) {
  if (!h) return;
  if (h.promise().child) destroyChain(h.promise().child);
  h.destroy();
}
}  // namespace

void detail::WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
  auto& p = h.promise();
  p.wait = kind;
  p.amount = amount;
  p.condition = std::move(condition);
  p.resumeAt = -1;  // armed by the scheduler
}

World::World(WorldOptions options, std::unique_ptr<Registry> registry)
    : random(options.seed),
      options_(std::move(options)),
      registry_(std::move(registry)),
      resources_(options_.assetRoot) {
  if (resources_.exists("layers", ".json")) {
    const JsonDocument& doc = resources_.json("layers");
    layers_.load(doc.root, doc.file);
  }
}

World::~World() {
  // Components leave their subsystems before the subsystems go.
  for (auto& r : roots_) destroyNow(*r);
  roots_.clear();
  for (auto& e : routines_) destroyChain(e->handle);
  routines_.clear();
  subsystems_.clear();
}

float World::randomRange(float min, float max) {
  // The distribution's top end is open; the next double above max makes max itself a
  // possible draw, as the game's inclusive ranges want.
  std::uniform_real_distribution<double> d(min, std::nextafter(double(max), HUGE_VAL));
  return std::min(static_cast<float>(d(random)), max);
}

int World::randomInt(int minInclusive, int maxInclusive) {
  std::uniform_int_distribution<int> d(minInclusive, maxInclusive);
  return d(random);
}

// --- objects -------------------------------------------------------------------------

Object& World::createObject(std::string name, Object* parent) {
  auto o = std::make_unique<Object>(*this, std::move(name));
  Object& ref = *o;
  if (parent) {
    ref.parent_ = parent;
    ref.parentChanged();
    parent->children_.push_back(std::move(o));
  } else {
    roots_.push_back(std::move(o));
  }
  bringIntoScene(ref);
  return ref;
}

Object& World::instantiate(std::string_view templatePath, Vec3 position, Vec3 rotation, Object* parent) {
  SceneLoader loader(*this);
  Object& o = loader.instantiate(templatePath, position, rotation, parent);
  return o;
}

void World::forEachObject(const std::function<void(Object&)>& fn) const {
  std::function<void(Object&)> walk = [&](Object& o) {
    fn(o);
    for (size_t i = 0; i < o.children_.size(); ++i) walk(*o.children_[i]);
  };
  for (size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i]);
}

namespace {
// Depth-first over active objects, skipping those already asked to go; stops when
// `visit` returns true.
bool walkActive(const std::vector<std::unique_ptr<Object>>& objects, const std::function<bool(Object&)>& visit) {
  for (auto& o : objects) {
    if (!o->activeInHierarchy() || o->destroyRequested()) continue;
    if (visit(*o) || walkActive(o->children(), visit)) return true;
  }
  return false;
}
}  // namespace

Object* World::find(std::string_view name) const {
  Object* found = nullptr;
  walkActive(roots_, [&](Object& o) { return o.name() == name && (found = &o); });
  return found;
}

Object* World::findWithTag(std::string_view tag) const {
  Object* found = nullptr;
  walkActive(roots_, [&](Object& o) { return o.tag() == tag && (found = &o); });
  return found;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  walkActive(roots_, [&](Object& o) {
    if (o.tag() == tag) out.push_back(&o);
    return false;
  });
  return out;
}

Object* World::findPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name_ != first) continue;
    if (slash == std::string_view::npos) return r.get();
    if (Object* o = r->find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

void World::registerObject(Object& o) {
  o.handle_ = handles_.add(&o);
  structureChanged();
}

void World::registerComponent(Component& c) {
  c.handle_ = handles_.add(&c);
  listAdd(c);
}

void World::listAdd(Component& c) {
  for (int l = 0; l < Component::kLists; ++l) {
    c.slot_[l] = uint32_t(lists_[l].items.size());
    lists_[l].items.push_back(&c);
  }
}

void World::listRemove(Component& c, Component::List list) {
  ComponentList& l = lists_[list];
  uint32_t slot = c.slot_[list];
  if (slot < l.items.size() && l.items[slot] == &c) {
    l.items[slot] = nullptr;
    l.holes = true;
  }
}

void World::closeListHoles() {
  for (int list = 0; list < Component::kLists; ++list) {
    ComponentList& l = lists_[list];
    if (!l.holes) continue;
    size_t kept = 0;
    for (Component* c : l.items)
      if (c) {
        c->slot_[list] = uint32_t(kept);
        l.items[kept++] = c;
      }
    l.items.resize(kept);
    l.holes = false;
  }
}

const ClassInfoBase* World::classInfoFor(const Component& c) const {
  return registry_->find(std::type_index(typeid(c)));
}

void World::addRoot(std::unique_ptr<Object> o) { roots_.push_back(std::move(o)); }

std::unique_ptr<Object> World::takeRoot(Object& o) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == &o) {
      auto owned = std::move(*it);
      roots_.erase(it);
      return owned;
    }
  throw std::logic_error("object '" + o.name() + "' is not a scene root");
}

void World::bringIntoScene(Object& root) {
  // Mark the whole tree first, so that hooks of the first components already see
  // every object of the tree as part of the scene.
  std::function<void(Object&)> mark = [&](Object& o) {
    o.inScene_ = true;
    for (auto& c : o.children_) mark(*c);
  };
  mark(root);
  root.refreshActive(root.parent_ ? root.parent_->activeInHierarchy_ : true);
}

void World::startComponent(Component& c) {
  if (c.running_ || !c.enabled_ || !c.object_->activeInHierarchy_) return;
  if (!c.created_) {
    c.created_ = true;
    c.onCreate();
    // onCreate may have hidden the object or disabled the component.
    if (!c.enabled_ || !c.object_->activeInHierarchy_) return;
  }
  c.running_ = true;
  structureChanged();
  if (!c.firstFrameDone_) awaitingFirstFrame_.push_back(Ref<Component>(&c));
  c.onEnable();
}

void World::stopComponent(Component& c) {
  if (!c.running_) return;
  c.running_ = false;
  structureChanged();
  c.onDisable();
}

void World::discardUnstarted(Object& o) {
  for (auto& ch : o.children_) discardUnstarted(*ch);
  for (auto& c : o.components_) discardUnstartedComponent(*c);
  handles_.remove(o.handle_);
}

void World::discardUnstartedComponent(Component& c) {
  handles_.remove(c.handle_);
  for (int l = 0; l < Component::kLists; ++l) listRemove(c, Component::List(l));
}

void World::layerChanged(Object& o) {
  for (auto& s : subsystems_) s->layerChanged(*this, o);
}

void World::requestDestroy(Object& o) { destroyQueue_.push_back(o.ref()); }

void World::destroyNow(Object& o) {
  // Children first see their parent still in place; each component gets onDisable then
  // onDestroy, and its handle is removed so every Ref to it reads empty.
  for (size_t i = 0; i < o.children_.size(); ++i) destroyNow(*o.children_[i]);
  for (auto& c : o.components_) stopComponent(*c);
  for (auto& c : o.components_) {
    if (c->created_) c->onDestroy();
  }
  for (auto& c : o.components_) {
    handles_.remove(c->handle_);
    for (int l = 0; l < Component::kLists; ++l) listRemove(*c, Component::List(l));
  }
  handles_.remove(o.handle_);
  o.inScene_ = false;
  structureChanged();
}

void World::removeDestroyed() {
  // Removing may run onDestroy hooks that destroy more objects; loop until calm.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : queue) {
      Object* o = r.get();
      if (!o) continue;
      destroyNow(*o);
      if (o->parent_) {
        auto& sib = o->parent_->children_;
        sib.erase(std::remove_if(sib.begin(), sib.end(), [o](auto& p) { return p.get() == o; }), sib.end());
      } else {
        roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [o](auto& p) { return p.get() == o; }),
                     roots_.end());
      }
    }
  }
  closeListHoles();
  // Delayed calls and routines of removed components go with them.
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](auto& c) { return !c.target; }), calls_.end());
  for (auto& e : routines_)
    if (!e->owner && e->handle) {
      destroyChain(e->handle);
      e->handle = {};
    }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->handle; }),
                  routines_.end());
}

// --- delayed calls -------------------------------------------------------------------

void World::addDelayedCall(Component& c, std::string op, float seconds, float interval) {
  const ClassInfoBase* info = c.classInfo();
  if (!info || !info->op(op))
    throw std::runtime_error(c.typeName() + " on '" + c.object().path() + "' has no operation '" + op +
                             "' to call later");
  if (calls_.size() >= kMaxDelayedCalls)
    throw std::runtime_error("too many delayed calls; the last was " + c.typeName() + "." + op + " on '" +
                             c.object().path() + "'");
  calls_.push_back({Ref<Component>(&c), std::move(op), time.time + seconds, interval, callOrder_++});
}

void World::cancelDelayedCalls(Component& c, std::string_view op) {
  Ref<Component> me(&c);
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                              [&](auto& d) { return d.target == me && (op.empty() || d.op == op); }),
               calls_.end());
}

bool World::hasDelayedCall(const Component& c, std::string_view op) const {
  for (auto& d : calls_)
    if (d.target.get() == &c && (op.empty() || d.op == op)) return true;
  return false;
}

void World::runDelayedCalls() {
  std::vector<DelayedCall> due;
  for (auto it = calls_.begin(); it != calls_.end();) {
    if (it->due <= time.time + 1e-9 && it->target) {
      due.push_back(*it);
      if (it->interval > 0) {
        it->due += it->interval;
        ++it;
      } else {
        it = calls_.erase(it);
      }
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (auto& d : due)
    if (Component* c = d.target.get()) c->call(d.op);
}

// --- routines ------------------------------------------------------------------------

RoutineId World::addRoutine(Component& owner, Routine r) {
  if (!r.valid()) return 0;
  if (routines_.size() >= kMaxRoutines)
    throw std::runtime_error("too many waiting routines; the last was started by " + owner.typeName() + " on '" +
                             owner.object().path() + "'");
  auto e = std::make_unique<RoutineEntry>();
  e->id = nextRoutineId_++;
  e->owner = Ref<Component>(&owner);
  e->handle = r.release();
  e->handle.promise().wait = WaitKind::None;
  RoutineId id = e->id;
  routines_.push_back(std::move(e));
  // A routine runs up to its first wait at once, as its caller expects.
  RoutineEntry& entry = *routines_.back();
  size_t index = routines_.size() - 1;
  resumeRoutine(entry, false);
  if (index < routines_.size() && routines_[index]->handle && routines_[index]->handle.promise().done) {
    destroyChain(routines_[index]->handle);
    routines_[index]->handle = {};
  }
  return id;
}

void World::stopRoutine(RoutineId id) {
  for (auto& e : routines_)
    if (e->id == id) e->cancelled = true;
}

void World::stopRoutines(Component& owner) {
  Ref<Component> me(&owner);
  for (auto& e : routines_)
    if (e->owner == me) e->cancelled = true;
}

void World::armWait(Routine::promise_type& p) {
  p.armedFrame = time.frameCount;
  switch (p.wait) {
    case WaitKind::Seconds: p.resumeAt = time.time + p.amount; break;
    case WaitKind::Realtime: p.resumeAt = time.unscaledTime + p.amount; break;
    default: break;
  }
}

namespace {
bool waitOver(const Routine::promise_type& p, const Time& t, bool endOfFrame) {
  if (p.wait == WaitKind::EndOfFrame) return endOfFrame;
  if (endOfFrame) return false;
  if (p.wait == WaitKind::None) return true;
  if (p.armedFrame >= t.frameCount) return false;  // never the frame it started waiting
  switch (p.wait) {
    case WaitKind::Seconds: return t.time + 1e-9 >= p.resumeAt;
    case WaitKind::Realtime: return t.unscaledTime + 1e-9 >= p.resumeAt;
    case WaitKind::NextFrame: return true;
    case WaitKind::Until: return p.condition && p.condition();
    default: return false;
  }
}
}  // namespace

bool World::resumeRoutine(RoutineEntry& e, bool endOfFrame) {
  // Run the innermost routine whose wait is over; when a child ends, its parent goes on
  // at once. Returns false when nothing could run.
  bool ran = false;
  while (e.handle && !e.cancelled) {
    Routine::Handle h = e.handle;
    while (h.promise().child) h = h.promise().child;
    auto& p = h.promise();
    if (!p.done && !waitOver(p, time, endOfFrame)) return ran;
    if (!p.done) {
      h.resume();
      ran = true;
    }
    if (p.error) {
      auto err = p.error;
      p.error = nullptr;
      e.cancelled = true;
      std::rethrow_exception(err);
    }
    if (!p.done) {
      armWait(p);
      if (p.wait == WaitKind::EndOfFrame && endOfFrame) return ran;  // next frame's end
      if (p.wait == WaitKind::Child) continue;  // a child started: run it to its first wait
      return ran;
    }
    // This routine has ended: hand back to its parent, or end the entry.
    Routine::Handle parent = p.parent;
    if (!parent) return ran;
    parent.promise().child = {};
    h.destroy();
    parent.promise().wait = WaitKind::None;
    endOfFrame = false;
  }
  return ran;
}

void World::runRoutines(bool endOfFrame) {
  size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineEntry& e = *routines_[i];
    Component* owner = e.owner.get();
    if (!owner || e.cancelled || !e.handle) continue;
    if (!owner->object().activeInHierarchy()) {
      // Paused: its waits of seconds do not run down while the object is hidden.
      if (!endOfFrame) {
        Routine::Handle h = e.handle;
        while (h.promise().child) h = h.promise().child;
        if (h.promise().wait == WaitKind::Seconds) h.promise().resumeAt += time.deltaTime;
        if (h.promise().wait == WaitKind::Realtime) h.promise().resumeAt += time.unscaledDeltaTime;
      }
      continue;
    }
    resumeRoutine(*routines_[i], endOfFrame);
  }
  for (auto& e : routines_)
    if (e->handle && (e->cancelled || !e->owner || e->handle.promise().done)) {
      destroyChain(e->handle);
      e->handle = {};
    }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->handle; }),
                  routines_.end());
}

// --- scenes --------------------------------------------------------------------------

bool World::sceneExists(std::string_view name) const {
  return SceneLoader::sceneExists(const_cast<World&>(*this), name);
}

void World::loadScene(std::string name) {
  if (inFrame_) {
    pendingScene_ = std::move(name);
  } else {
    switchScene(name);
  }
}

std::shared_ptr<SceneLoad> World::loadSceneAsync(std::string name) {
  asyncLoad_ = std::make_shared<SceneLoad>();
  asyncLoad_->scene = std::move(name);
  return asyncLoad_;
}

void World::onSceneLoaded(Component& owner, std::function<void(const std::string&)> fn) {
  sceneListeners_.push_back({Ref<Component>(&owner), false, std::move(fn)});
}

void World::onSceneLoaded(std::function<void(const std::string&)> fn) {
  sceneListeners_.push_back({{}, true, std::move(fn)});
}

void World::switchScene(const std::string& name) {
  SceneLoader loader(*this);
  // Bad data is found before anything of the current scene is removed.
  auto prepared = loader.prepare(name);
  auto built = loader.buildDetached(*prepared);
  // Its sounds now, not in the middle of play (the first shot); those prepared ahead or
  // played before are at hand already.
  std::set<std::string_view> waiting;
  if (name == laterScene_) waiting.insert(later_.begin(), later_.end());
  laterScene_.clear();
  if (!resourcesAtHand_.count(prepared->document)) {
    for (const std::string& r : prepared->resources) {
      if (waiting.count(r)) continue;  // a background load left it for after the first frame
      for (auto& s : subsystems_)
        if (s->preloadOnLoad(*this, r)) break;
    }
    if (waiting.empty()) resourcesAtHand_.insert(prepared->document);
  }
  for (auto& s : subsystems_) s->sceneUnloading(*this);
  for (size_t i = 0; i < roots_.size(); ++i)
    if (!roots_[i]->kept_) roots_[i]->destroy();
  removeDestroyed();
  // Another scene's physics starts on its first frame, as a scene loaded first does: the
  // part of a step the old scene had not simulated would put the new one's steps on other
  // frames, so a level reached from another would play otherwise than started afresh. A
  // scene loaded again over itself (a restart after a death) keeps it; see ARCHITECTURE.md.
  if (name != sceneName_) {
    physicsAccumulator_ = 0;
    time.stepAlpha = 0;
  }
  sceneName_ = name;
  sceneFromFrame_ = time.frameCount;
  loader.activate(std::move(built));
  // Listeners may destroy their own objects (a second music object), so copy first.
  auto listeners = sceneListeners_;
  for (auto& l : listeners) {
    if (!l.permanent && !l.owner) continue;
    l.fn(name);
  }
  sceneListeners_.erase(std::remove_if(sceneListeners_.begin(), sceneListeners_.end(),
                                       [](auto& l) { return !l.permanent && !l.owner; }),
                        sceneListeners_.end());
}

bool World::preloadResource(const std::string& resource) {
  for (auto& s : subsystems_)
    if (s->preload(*this, resource)) return true;
  return false;
}

void World::preloadTemplate(std::string_view templatePath) {
  for (const std::string& r : SceneLoader(*this).resourcesOfTemplate(templatePath)) preloadResource(r);
}

void World::prepareAhead(std::string name) {
  // Half a second in, so the scene that just loaded has its first frames to itself.
  constexpr uint64_t kDelayFrames = 30;
  ahead_ = {std::move(name), time.frameCount + kDelayFrames, false, {}};
}

void World::advancePrepareAhead() {
  if (time.frameCount < ahead_.fromFrame) return;
  if (!ahead_.prepared) {
    try {
      auto prepared = SceneLoader(*this).prepare(ahead_.scene);
      ahead_.resources = prepared->resources;
      ahead_.document = prepared->document;
      ahead_.prepared = true;
    } catch (const DataError& e) {
      // The load itself reports it, with the scene it was asked for.
      logLine(std::string("not preparing ") + ahead_.scene + ": " + e.what());
      ahead_ = {};
    }
    return;
  }
  constexpr size_t kPreloadsPerFrame = 4;
  for (size_t i = 0; i < kPreloadsPerFrame && !ahead_.resources.empty(); ++i) {
    preloadResource(ahead_.resources.back());
    ahead_.resources.pop_back();
  }
  if (ahead_.resources.empty()) {
    resourcesAtHand_.insert(ahead_.document);  // each offered as a load would
    ahead_ = {};
  }
}

void World::advanceLater() {
  if (time.frameCount <= laterFromFrame_) return;
  constexpr size_t kPreloadsPerFrame = 2;
  for (size_t i = 0; i < kPreloadsPerFrame && !later_.empty(); ++i) {
    preloadResource(later_.back());
    later_.pop_back();
  }
}

void World::advanceAsyncLoad() {
  SceneLoad& load = *asyncLoad_;
  if (!asyncPrepared_) {
    SceneLoader loader(*this);
    asyncPrepared_ = loader.prepare(load.scene);
    asyncResources_.clear();
    later_.clear();
    for (const std::string& r : asyncPrepared_->resources) {
      bool waits = false;
      for (auto& s : subsystems_) waits = waits || s->canWait(*this, r);
      (waits ? later_ : asyncResources_).push_back(r);
    }
    asyncTotal_ = asyncResources_.size();
    load.progress = 0.1f;
    return;
  }
  // A third of them a frame, so the loading screen keeps drawing and its bar is seen to grow.
  constexpr size_t kFrames = 3;
  size_t perFrame = std::max<size_t>(1, (asyncTotal_ + kFrames - 1) / kFrames);
  for (size_t i = 0; i < perFrame && !asyncResources_.empty(); ++i) {
    preloadResource(asyncResources_.back());
    asyncResources_.pop_back();
  }
  float share = asyncTotal_ ? float(asyncTotal_ - asyncResources_.size()) / float(asyncTotal_) : 1.0f;
  load.progress = 0.1f + 0.8f * share;
  if (asyncResources_.empty()) {
    load.progress = 0.9f;
    pendingScene_ = load.scene;
    laterScene_ = load.scene;
    laterFromFrame_ = time.frameCount + 1;  // after the new scene's first frame
    load.done = true;
    asyncPrepared_.reset();
    asyncLoad_.reset();
  }
}

// --- the frame -----------------------------------------------------------------------

void World::notifyFocusLost(bool background) {
  for (auto& fn : focusLostListeners_) fn(background);
}

void World::runPhysicsSteps() {
  physicsAccumulator_ += time.deltaTime;
  int steps = 0;
  while (physicsAccumulator_ + 1e-7 >= Time::kFixedStep && steps < Time::kMaxStepsPerFrame) {
    physicsAccumulator_ -= Time::kFixedStep;
    ++steps;
    time.inPhysicsStep = true;
    runHook(Component::kPhysicsStep, Component::kLacksPhysicsStep, &World::callPhysicsStep);
    for (auto& s : subsystems_) s->physicsStep(*this, Time::kFixedStep);
    time.inPhysicsStep = false;
    for (auto& s : subsystems_) s->afterPhysicsStep(*this);
  }
  if (steps == Time::kMaxStepsPerFrame) physicsAccumulator_ = std::min(physicsAccumulator_, double(Time::kFixedStep));
  time.stepAlpha = static_cast<float>(physicsAccumulator_ / Time::kFixedStep);
}

void World::runFirstFrames() {
  // Only components that started since the last call can be waiting for their first
  // frame, so only those are looked at, in the order they started.
  while (!awaitingFirstFrame_.empty()) {
    auto batch = std::move(awaitingFirstFrame_);
    awaitingFirstFrame_.clear();
    for (auto& r : batch) {
      Component* c = r.get();
      if (c && c->running_ && !c->firstFrameDone_) {
        c->firstFrameDone_ = true;
        c->onFirstFrame();
      }
      // One hidden again before its first frame is queued anew when it next starts.
    }
  }
}

void World::runHook(Component::List list, uint8_t lacks, void (*call)(Component&)) {
  // Components that join meanwhile wait for the next round; one found to have only the
  // default hook leaves the list for good.
  std::vector<Component*>& items = lists_[list].items;
  size_t n = items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (!c || !c->running_ || !c->firstFrameDone_) continue;
    call(*c);
    if ((c->lacksHooks_ & lacks) && items[i] == c) listRemove(*c, list);
  }
}

void World::callFrame(Component& c) { c.onFrame(); }
void World::callPhysicsStep(Component& c) { c.onPhysicsStep(); }

void World::runFrames() { runHook(Component::kFrame, Component::kLacksFrame, &World::callFrame); }

void World::frame(float realSeconds) {
  inFrame_ = true;
  ++time.frameCount;
  time.unscaledDeltaTime = realSeconds;
  time.deltaTime = realSeconds * time.timeScale;
  time.unscaledTime += realSeconds;
  time.time += time.deltaTime;

  input.beginFrame();
  for (auto& s : subsystems_) s->input(*this);
  // Components that joined since the last frame start before their first physics step,
  // so no contact reaches a component that has not had its first frame.
  runFirstFrames();
  runPhysicsSteps();
  runFirstFrames();
  runFrames();
  runDelayedCalls();
  runRoutines(false);
  for (auto& s : subsystems_) s->animate(*this);
  for (auto& s : subsystems_) s->draw(*this);
  runRoutines(true);
  for (auto& s : subsystems_) s->endFrame(*this);
  removeDestroyed();
  if (asyncLoad_) {
    advanceAsyncLoad();
  } else if (!later_.empty()) {
    advanceLater();
  } else if (!ahead_.scene.empty()) {
    advancePrepareAhead();
  }
  inFrame_ = false;
  if (pendingScene_) {
    std::string name = std::move(*pendingScene_);
    pendingScene_.reset();
    switchScene(name);
  }
}

}  // namespace eng
