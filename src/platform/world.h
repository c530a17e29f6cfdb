// The World: one running game. It owns the scene objects, the clock, the input, the
// subsystems (physics, drawing, screen UI, sound, services) and runs the frame.
//
// One frame, in this order:
//   1. input: keys, pointer and touches; screen button handlers run here;
//      then onFirstFrame for components that joined since the last frame
//   2. the due physics steps, each: onPhysicsStep, one Box2D step, bodies copied back
//      to transforms, then that step's contact and trigger events
//   3. onFirstFrame for components that joined during the steps
//   4. onFrame
//   5. due delayed calls, then waiting routines
//   6. animation and sound fades
//   7. drawing
//   8. end of frame: end-of-frame routine waits, removals, then a requested scene change
//
// Nothing here is global: tests run many worlds in one process.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/handle.h"
#include "platform/input.h"
#include "platform/layers.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/time.h"

namespace eng {

struct PreparedScene;
struct JsonDocument;

// A source of scenes other than assets/scenes/<Name>.json (the level loader composes
// level scenes from a map and the shared level template).
struct SceneSource {
  std::function<bool(World&, const std::string& name)> exists;
  std::function<const JsonDocument&(World&, const std::string& name)> load;
  // The file it would read a scene of that name from ("" for names not of its kind), so
  // that a missing scene's message names what was looked for.
  std::function<std::string(World&, const std::string& name)> fileFor;
};

// A part of the engine that takes part in the frame (physics, drawing, screen UI, sound,
// services). The World calls these at the matching moments of the frame order above and
// knows nothing else of them; components reach theirs with `world.system<T>()`.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void input(World&) {}                    // 1: after keys and pointer are read
  virtual void physicsStep(World&, float) {}       // 2: after the onPhysicsStep hooks
  virtual void afterPhysicsStep(World&) {}         // 2: contact and trigger events
  virtual void animate(World&) {}                  // 6
  virtual void draw(World&) {}                     // 7
  virtual void endFrame(World&) {}                 // 8: before removals
  // The scene's objects are about to be removed (a scene load); kept objects stay.
  virtual void sceneUnloading(World&) {}
  // An object's layer changed (physics refilters its colliders).
  virtual void layerChanged(World&, Object&) {}
  // Prepares a resource a scene being loaded in the background will use; true when this
  // subsystem knows the kind of resource.
  virtual bool preload(World&, const std::string&) { return false; }
  // The same for a scene loaded at once, for resources that must not be read in the
  // middle of play (a sound's first play); pictures load when first drawn.
  virtual bool preloadOnLoad(World&, const std::string&) { return false; }
  // True for a resource of its kind that a scene loaded in the background need not have
  // before its first frame (a sound: the one played at once is read then); such resources
  // are prepared in the scene's spare frames after it shows.
  virtual bool canWait(World&, const std::string&) { return false; }
  // Adds the resources that one of its kind shows in turn (an animator's frame pictures),
  // so that they are made ready with the scene that names it.
  virtual void resourcesUsedBy(World&, const std::string&, std::vector<std::string>&) {}
};

// Which of SDL's renderers draws the window (--renderer).
enum class RendererChoice { Auto, Software, Gpu };

struct WorldOptions {
  std::string assetRoot;
  bool headless = true;
  int screenWidth = 1280;
  int screenHeight = 720;
  RendererChoice renderer = RendererChoice::Auto;
  uint64_t seed = 0;
};

// A scene load running across frames: pictures and sounds are prepared a few at a time
// while `progress` rises, then the scene switches at the end of a frame.
struct SceneLoad {
  std::string scene;
  float progress = 0;
  bool done = false;
};

class World {
 public:
  explicit World(WorldOptions options, std::unique_ptr<Registry> registry);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- parts
  Time time;
  Input input;
  std::mt19937_64 random;
  const WorldOptions& options() const { return options_; }
  Registry& registry() { return *registry_; }
  Resources& resources() { return resources_; }
  Layers& layers() { return layers_; }
  bool headless() const { return options_.headless; }
  template <class T>
  T& addSystem(std::unique_ptr<T> s) {
    T& ref = *s;
    systemTypes_.push_back(&typeid(ref));
    subsystems_.push_back(std::move(s));
    return ref;
  }
  // The subsystem of class T (found by its type alone) or of a class derived from it.
  template <class T>
  T* system() const {
    for (size_t i = 0; i < subsystems_.size(); ++i)
      if (systemTypes_[i] == &typeid(T)) return static_cast<T*>(subsystems_[i].get());
    if constexpr (!std::is_final_v<T>) {
      for (auto& s : subsystems_)
        if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }
  const HandleTable& handles() const { return handles_; }
  HandleTable& handles() { return handles_; }

  // --- random draws: inclusive float range [min, max], inclusive int range [min, max]
  float randomRange(float min, float max);
  int randomInt(int minInclusive, int maxInclusive);

  // --- objects
  // A new empty object, a scene root unless a parent is given; active at once.
  Object& createObject(std::string name, Object* parent = nullptr);
  // An object from a template ("Prefabs/Objects/SmallBubble"), named "<name>(Clone)".
  Object& instantiate(std::string_view templatePath, Vec3 position, Vec3 rotation = {},
                      Object* parent = nullptr);
  // First active object of that name / tag, or nullptr.
  Object* find(std::string_view name) const;
  Object* findWithTag(std::string_view tag) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  // Object at a path from the scene roots ("Canvas/BtnPause"), hidden objects included.
  Object* findPath(std::string_view path) const;
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  void forEachObject(const std::function<void(Object&)>& fn) const;

  // --- scenes
  const std::string& sceneName() const { return sceneName_; }
  // Loads the scene at the end of this frame (or at once when no frame is running).
  void loadScene(std::string name);
  // Loads it across frames; the returned progress rises to 1, then the scene switches.
  std::shared_ptr<SceneLoad> loadSceneAsync(std::string name);
  bool sceneExists(std::string_view name) const;
  // True once the scene has had a whole frame and no scene load is under way or waiting:
  // at start-up, once the loading screen's load is done and the scene it loaded is shown.
  bool settled() const { return !asyncLoad_ && !pendingScene_ && time.frameCount > sceneFromFrame_; }
  // Gets a scene the game is likely to load next ready in the frames' spare time: from a
  // little after now, its data is read (and composed) in one frame, then its pictures and
  // sounds are loaded a few a frame, so that loading it later finds everything at hand. A
  // later call replaces one not yet done; a background scene load goes first.
  void prepareAhead(std::string name);
  // Loads now the pictures and sounds of a template the game makes during play (the
  // bubble a shot fires), so its first one does not read files in the middle of a frame.
  void preloadTemplate(std::string_view templatePath);
  std::vector<SceneSource> sceneSources;
  // Called after every scene load with the new scene's name; dropped with its owner.
  void onSceneLoaded(Component& owner, std::function<void(const std::string&)> fn);
  void onSceneLoaded(std::function<void(const std::string&)> fn);  // engine-level, permanent

  // --- the frame
  void frame(float realSeconds);
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Raised when the window loses focus or the app goes to the background.
  void onFocusLost(std::function<void(bool background)> fn) { focusLostListeners_.push_back(std::move(fn)); }
  void notifyFocusLost(bool background);
  // Routines and delayed calls running now (for tests and the runaway guard).
  size_t routineCount() const { return routines_.size(); }
  size_t delayedCallCount() const { return calls_.size(); }

  // Rises whenever an object joins or leaves, is shown or hidden, moves to another parent,
  // or a component starts or stops: what caches of the scene's shape compare against.
  uint64_t structureRevision() const { return structureRevision_; }
  void structureChanged() { ++structureRevision_; }

  // --- used by Object and Component
  void registerObject(Object& o);
  void registerComponent(Component& c);
  void requestDestroy(Object& o);
  void layerChanged(Object& o);
  // Runs onCreate (first time) and onEnable / onDisable as a component starts or stops.
  void startComponent(Component& c);
  void stopComponent(Component& c);
  void addRoot(std::unique_ptr<Object> o);
  std::unique_ptr<Object> takeRoot(Object& o);
  void addDelayedCall(Component& c, std::string op, float seconds, float interval);
  void cancelDelayedCalls(Component& c, std::string_view op);
  bool hasDelayedCall(const Component& c, std::string_view op) const;
  RoutineId addRoutine(Component& owner, Routine r);
  void stopRoutine(RoutineId id);
  void stopRoutines(Component& owner);
  const ClassInfoBase* classInfoFor(const Component& c) const;
  // Makes a built tree part of the scene: components get onCreate / onEnable.
  void bringIntoScene(Object& root);
  // Removes the handles of a tree that never joined the scene (a load that failed).
  void discardUnstarted(Object& root);
  // The same for one component that the loader takes off an object before it runs.
  void discardUnstartedComponent(Component& c);

 private:
  friend class SceneLoader;
  // What scenes' components load during play, checked once per World (SceneLoader).
  std::set<std::string, std::less<>> spawnsChecked_;
  std::map<std::string, bool, std::less<>> sceneFiles_;  // SceneLoader::hasSceneFile
  struct DelayedCall {
    Ref<Component> target;
    std::string op;
    double due;
    float interval;  // 0: once
    uint64_t order;
  };
  struct RoutineEntry {
    RoutineId id;
    Ref<Component> owner;
    Routine::Handle handle;  // the outermost routine; children hang below it
    bool cancelled = false;
  };
  struct SceneListener {
    Ref<Component> owner;
    bool permanent;
    std::function<void(const std::string&)> fn;
  };

  void runPhysicsSteps();
  void runFirstFrames();
  void runFrames();
  void runHook(Component::List list, uint8_t lacks, void (*call)(Component&));
  static void callFrame(Component& c);
  static void callPhysicsStep(Component& c);
  void runDelayedCalls();
  void runRoutines(bool endOfFrame);
  bool resumeRoutine(RoutineEntry& e, bool endOfFrame);
  void armWait(Routine::promise_type& p);
  void removeDestroyed();
  void destroyNow(Object& o);
  void switchScene(const std::string& name);
  void advanceAsyncLoad();
  void advanceLater();
  void advancePrepareAhead();
  // Hands each resource to the subsystem that knows its kind; true when one took it.
  bool preloadResource(const std::string& resource);

  WorldOptions options_;
  std::unique_ptr<Registry> registry_;
  HandleTable handles_;
  Resources resources_;
  Layers layers_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::vector<const std::type_info*> systemTypes_;

  std::vector<std::unique_ptr<Object>> roots_;
  // Components in creation order: every live one, those with onFrame, those with
  // onPhysicsStep. A component leaving a list leaves a hole, closed at the end of the frame.
  struct ComponentList {
    std::vector<Component*> items;
    bool holes = false;
  };
  ComponentList lists_[Component::kLists];
  void listAdd(Component& c);
  void listRemove(Component& c, Component::List list);
  void closeListHoles();
  std::vector<Ref<Component>> awaitingFirstFrame_;  // started, first frame still to come
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<DelayedCall> calls_;
  uint64_t callOrder_ = 0;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  RoutineId nextRoutineId_ = 1;
  std::vector<SceneListener> sceneListeners_;
  std::vector<std::function<void(bool)>> focusLostListeners_;
  std::string sceneName_;
  std::optional<std::string> pendingScene_;
  std::shared_ptr<SceneLoad> asyncLoad_;
  std::shared_ptr<PreparedScene> asyncPrepared_;
  std::vector<std::string> asyncResources_;
  size_t asyncTotal_ = 0;
  // What a background load left for after its scene shows, and from which frame.
  std::vector<std::string> later_;
  std::string laterScene_;  // the scene they belong to, until it is switched to
  uint64_t laterFromFrame_ = 0;
  uint64_t sceneFromFrame_ = 0;  // the frame at whose end (or before which) the scene came
  struct Ahead {
    std::string scene;
    uint64_t fromFrame = 0;
    bool prepared = false;
    std::vector<std::string> resources;
    const JsonDocument* document = nullptr;
  } ahead_;
  // Scenes whose every picture and sound has been offered to the subsystems, which keep
  // what they load: a load of one of them again need not ask for each anew.
  std::set<const JsonDocument*> resourcesAtHand_;
  bool inFrame_ = false;
  uint64_t structureRevision_ = 0;
  bool quitRequested_ = false;
  double physicsAccumulator_ = 0;
};

}  // namespace eng
