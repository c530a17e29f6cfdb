// The object model and the frame: lifecycle order, hiding and showing, removal at the
// end of the frame, handles, finding, delayed calls, routines and the time scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/world.h"
#include "support/temp_assets.h"

namespace {

// Drives an eng::World by hand in frames of 1/60 s and compares what comes out with exact
// expectations. The test components write each lifecycle call through gTrace into the running
// fixture's traceLog, while their counters, logs and handles are read directly. WorldTest builds
// the registry and the world before each test and takes them down after it, so tests share no
// state. Scene tests write JSON files into a temporary asset folder first and then load them by
// name without the extension. The parameterised error suites feed broken data and compare message,
// file and line of the eng::DataError that is thrown.
constexpr float kFrame = 1.0f / 60;
// Points at the running fixture's traceLog without owning it, and is null between tests. It is
// global because component hooks have no other way to reach the fixture.
std::vector<std::string>* gTrace = nullptr;

// Drops the entry while gTrace is null, so a hook that fires outside a fixture's SetUp and
// TearDown has no vector to write to.
void trace(const std::string& s) {
  if (gTrace) gTrace->push_back(s);
}

// Turns each lifecycle call into a trace entry "label:hook". The label is read at the moment of
// the call, so hooks that run before a test sets it show the default "r".
struct Recorder : eng::Component {
  std::string label = "r";
  float speed = 0;
  int count = 0;
  // No hook reads this. It gives the scene error cases a field whose text must be the name of a
  // known layer.
  eng::LayerName layerWhenHit;
  int frames = 0;
  int steps = 0;
  float moved = 0;
  void onCreate() override { trace(label + ":create"); }
  void onEnable() override { trace(label + ":enable"); }
  void onDisable() override { trace(label + ":disable"); }
  void onFirstFrame() override { trace(label + ":first"); }
  void onFrame() override {
    // Only the first frame is traced, which keeps the trace short enough to compare whole; the
    // post-increment still counts every frame.
    if (frames++ == 0) trace(label + ":frame");
    // Sums the scaled frame time, so the total stands still at time scale 0 while the frame
    // counter goes on.
    moved += world().time.deltaTime;
  }
  void onPhysicsStep() override {
    // As in onFrame, the first step is traced and all later ones are only counted.
    if (steps++ == 0) trace(label + ":step");
  }
  void onDestroy() override { trace(label + ":destroy"); }
  // Called by name: invoke("Ping", seconds) finds it through the op entry in describe.
  void Ping() { trace(label + ":ping"); }
  // The names given here are the contract with data: field names are the keys scene and template
  // files use, and the op name is what invoke looks up. Renaming one breaks the JSON texts and
  // invoke calls below; a key not listed is refused with "no field".
  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("label", &C::label);
    c.field("speed", &C::speed);
    c.field("count", &C::count);
    c.field("layerWhenHit", &C::layerWhenHit);
    c.op("Ping", &C::Ping);
  }
};

// Holds one link to an object and one to a component. Both are written in JSON as the path of an
// object; for recorder the link then picks the Recorder on that object, and loading fails if it
// has none. A plain path such as "Inner" starts at the template's root, one such as "/Player" at
// the scene.
struct Linker : eng::Component {
  eng::Ref<eng::Object> target;
  eng::Ref<Recorder> recorder;
  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("target", &C::target);
    c.field("recorder", &C::recorder);
  }
};

struct Waiter : eng::Component {
  std::vector<std::string> log;
  bool flag = false;
  // Passes through the three kinds of wait in turn: game seconds, a condition, and another
  // routine. The log entry after each wait shows how far the routine has come.
  eng::Routine Seconds() {
    log.push_back("start");
    co_await eng::wait(1.0f);
    log.push_back("after 1s");
    // The condition reads the live member, so a test releases the routine by setting flag and
    // running a frame.
    co_await eng::until([this] { return flag; });
    log.push_back("flag");
    // The outer routine goes on only when Child has finished, so "child" is logged before "after
    // child".
    co_await Child();
    log.push_back("after child");
  }
  eng::Routine Child() {
    co_await eng::nextFrame();
    log.push_back("child");
  }
  template <class C>
  static void describe(eng::ClassInfo<C>&) {}
};

// Makes a shot during play.
struct Shooter : eng::Component {
  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    // Declares a template the component will load during play, so that loading a scene with a
    // Shooter in it can check the template beforehand.
    c.spawns({"Prefabs/Objects/Shot"});
  }
};

// Left out of the fixture's registry; the one test that needs it builds a second world with its
// own registry.
struct BadShooter : eng::Component {
  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.spawns({"Prefabs/Objects/BadShot"});
  }
};

// The world is declared after assets and traceLog, so even without TearDown it would be destroyed
// before the folder and the trace it uses.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the world exists, so no hook can run unrecorded.
    gTrace = &traceLog;
    auto reg = std::make_unique<eng::Registry>();
    reg->add<Recorder>("Recorder");
    reg->add<Waiter>("Waiter");
    reg->add<Linker>("Linker");
    reg->add<Shooter>("Shooter");
    // Brings in the physics classes, among them the BoxCollider that the scene error cases name.
    eng::registerPhysicsComponents(*reg);
    // One class behind two names, each made knowing what its name stands for.
    for (const char* name : {"RedRecorder", "BlueRecorder"})
      reg->add<Recorder>(name, [name] {
        // The factory sets the label at creation, before data is applied, so a label given in JSON
        // still wins. The captured name is a pointer to a string literal, which outlives the loop.
        auto r = std::make_unique<Recorder>();
        r->label = name;
        return r;
      });
    // The world takes over the registry here, so every class has to be added above this line.
    world = std::make_unique<eng::World>(eng::WorldOptions{.assetRoot = assets.root()}, std::move(reg));
  }
  void TearDown() override {
    // The world goes first, while gTrace still points at a living vector; the pointer is cleared
    // before the fixture and its traceLog are destroyed.
    world.reset();
    gTrace = nullptr;
  }
  // Advances n frames of 1/60 s each, so 60 frames are one second of game time at time scale 1.
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(kFrame);
  }
  testing_support::TempAssets assets;
  std::vector<std::string> traceLog;
  std::unique_ptr<eng::World> world;
};

// After frame one the clock stands at 0.0167 s, short of the 0.02 s a physics step needs; frame
// two brings it to 0.0333 s and the first step falls due. That is why "frame" precedes "step"
// here, although within one frame a step comes before the frame hook.
TEST_F(WorldTest, LifecycleRunsInOrderAndFirstStepFollowsFirstFrame) {
  auto& o = world->createObject("A");
  o.add<Recorder>().label = "a";
  frames(3);  // the first frame has no physics step due yet (1/60 s < 0.02 s)
  std::vector<std::string> want = {"a:create", "a:enable", "a:first", "a:frame", "a:step"};
  // created and enabled at once (label set after add: the first two carry the default label)
  ASSERT_GE(traceLog.size(), 5u);
  EXPECT_EQ(traceLog[0], "r:create");
  EXPECT_EQ(traceLog[1], "r:enable");
  // The first two entries of want are skipped, since create and enable ran inside add, before the
  // label became "a".
  EXPECT_EQ(std::vector<std::string>(traceLog.begin() + 2, traceLog.begin() + 5),
            std::vector<std::string>(want.begin() + 2, want.end()));
}

// Adding a component to a hidden object runs no hook at all, so the label is already "h" when
// onCreate finally runs. The previous test shows the opposite case on an active object.
TEST_F(WorldTest, HiddenObjectStartsWhenShownAndKeepsItsFields) {
  auto& o = world->createObject("A");
  o.setActive(false);
  auto& r = o.add<Recorder>();
  r.label = "h";
  frames(2);
  EXPECT_TRUE(traceLog.empty()) << "a hidden object's component must not run at all";
  o.setActive(true);
  frames(1);
  // A physics step is due in this frame (game time ran on while it was hidden); it comes
  // after the first frame and before the frame, as for any component.
  EXPECT_EQ(traceLog, (std::vector<std::string>{"h:create", "h:enable", "h:first", "h:step", "h:frame"}));
  int framesBefore = r.frames;
  o.setActive(false);
  frames(5);
  EXPECT_EQ(r.frames, framesBefore) << "hiding stops the component";
  o.setActive(true);
  frames(1);
  EXPECT_EQ(r.frames, framesBefore + 1) << "showing resumes it with its fields unchanged";
  // The object has been shown twice by now, yet create and first belong to the component's life
  // and run once.
  EXPECT_EQ(std::count(traceLog.begin(), traceLog.end(), "h:create"), 1);
  EXPECT_EQ(std::count(traceLog.begin(), traceLog.end(), "h:first"), 1);
}

// An object's own flag and its effective state are separate: hiding the parent leaves the child's
// activeSelf true but makes activeInHierarchy false. running() follows at once, with no frame in
// between.
TEST_F(WorldTest, HidingAParentStopsChildren) {
  auto& p = world->createObject("P");
  auto& c = world->createObject("C", &p);
  auto& r = c.add<Recorder>();
  frames(1);
  p.setActive(false);
  EXPECT_FALSE(c.activeInHierarchy());
  EXPECT_TRUE(c.activeSelf());
  EXPECT_FALSE(r.running());
  p.setActive(true);
  EXPECT_TRUE(r.running());
}

// destroy() only marks the object; the whole subtree goes at the end of the next frame. Handles to
// the child's component must read empty as well, not just the one to the object destroyed by name.
TEST_F(WorldTest, RemovalHappensAtTheEndOfTheFrameAndHandlesReadEmpty) {
  auto& o = world->createObject("Doomed");
  auto& child = world->createObject("Kid", &o);
  auto& r = child.add<Recorder>();
  eng::Ref<eng::Object> ref = &o;
  eng::Ref<Recorder> rref = &r;
  o.destroy();
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(rref);
  EXPECT_EQ(world->findPath("Doomed"), nullptr);
  // onDestroy reaches a component on a child although only the parent was destroyed.
  EXPECT_NE(std::find(traceLog.begin(), traceLog.end(), "r:destroy"), traceLog.end());
  // A new object reusing the slot does not revive the old handle.
  world->createObject("New");
  EXPECT_FALSE(ref);
}

// World lookups by name and by tag skip objects that are not active, while lookups from a parent
// return hidden children too. Code that wants to show a hidden object therefore has to reach it
// through its parent.
TEST_F(WorldTest, FindSeesOnlyActiveObjectsButChildLookupSeesHidden) {
  auto& a = world->createObject("Player");
  a.setTag("music");
  auto& hidden = world->createObject("Secret", &a);
  hidden.setActive(false);
  EXPECT_EQ(world->find("Player"), &a);
  EXPECT_EQ(world->findWithTag("music"), &a);
  EXPECT_EQ(world->find("Secret"), nullptr);
  EXPECT_EQ(a.find("Secret"), &hidden);
  EXPECT_EQ(a.child(0), &hidden);
  a.setActive(false);
  EXPECT_EQ(world->find("Player"), nullptr);
  EXPECT_EQ(world->findWithTag("music"), nullptr);
}

TEST_F(WorldTest, DelayedCallRunsWhileHiddenAndIsDroppedOnDestroy) {
  auto& o = world->createObject("A");
  auto& r = o.add<Recorder>();
  r.label = "d";
  r.invoke("Ping", 0.5f);
  o.setActive(false);
  // 29 frames are 0.483 s and 31 are 0.517 s, one on each side of the 0.5 s delay. Frame 30 lands
  // on 0.5 s itself, where rounding would decide, so no check is made there.
  frames(29);
  EXPECT_EQ(std::count(traceLog.begin(), traceLog.end(), "d:ping"), 0);
  frames(2);
  EXPECT_EQ(std::count(traceLog.begin(), traceLog.end(), "d:ping"), 1) << "runs on game time while hidden";

  // The second call is queued and its object destroyed before it is due. The 60 frames that follow
  // run well past 0.5 s, so a call that was not dropped would raise the count to 2.
  r.invoke("Ping", 0.5f);
  o.destroy();
  frames(60);
  EXPECT_EQ(std::count(traceLog.begin(), traceLog.end(), "d:ping"), 1) << "dropped with its object";
  EXPECT_EQ(world->delayedCallCount(), 0u);
}

// The name is looked up when invoke is called, not when the delay runs out: the error arrives here
// without a single frame being run.
TEST_F(WorldTest, UnknownDelayedCallNameIsAnErrorNamingIt) {
  auto& r = world->createObject("A").add<Recorder>();
  try {
    r.invoke("Pong", 1);
    FAIL() << "expected an error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Pong"), std::string::npos);
  }
}

// The second-wait counts only frames in which the object is shown. 30 frames before hiding and 25
// after make 55/60 = 0.917 s, still waiting; ten more make 1.083 s and the wait ends. If the 60
// hidden frames counted, the entry would already be there at the first check.
TEST_F(WorldTest, RoutineWaitsPausesWhileHiddenAndEndsWithItsObject) {
  auto& o = world->createObject("A");
  auto& w = o.add<Waiter>();
  w.startRoutine(w.Seconds());
  EXPECT_EQ(w.log, std::vector<std::string>{"start"}) << "runs to its first wait at once";
  frames(30);
  o.setActive(false);
  frames(60);  // paused: the remaining half second must not run down while hidden
  o.setActive(true);
  frames(25);
  EXPECT_EQ(w.log.size(), 1u);
  frames(10);
  ASSERT_EQ(w.log.size(), 2u);
  frames(5);
  EXPECT_EQ(w.log.size(), 2u) << "waits for the flag";
  w.flag = true;
  // One frame is enough for the condition to be seen. The routine then runs on into Child, which
  // stops at its own nextFrame, so "flag" is the last entry until another frame has run.
  frames(1);
  EXPECT_EQ(w.log.back(), "flag");
  frames(2);
  EXPECT_EQ(w.log, (std::vector<std::string>{"start", "after 1s", "flag", "child", "after child"}));
  EXPECT_EQ(world->routineCount(), 0u);

  w.flag = false;
  // This second run is still in its one-second wait when the object is destroyed, so the count can
  // fall to 0 only by the routine being dropped, not by its finishing.
  w.startRoutine(w.Seconds());
  EXPECT_EQ(world->routineCount(), 1u);
  o.destroy();
  frames(1);
  EXPECT_EQ(world->routineCount(), 0u) << "a routine ends with its object";
}

TEST_F(WorldTest, TimeScaleZeroStopsGameTimeButNotFramesOrConditionWaits) {
  auto& o = world->createObject("A");
  auto& r = o.add<Recorder>();
  auto& w = o.add<Waiter>();
  // Lets both components get through their first frame before the values are noted, so that
  // start-up is not mistaken for a change.
  frames(2);
  world->time.timeScale = 0;
  double clock = world->time.time;
  int steps = r.steps, framesRun = r.frames;
  float moved = r.moved;
  // The routine starts with the clock stopped. It still runs to its first wait at once and logs
  // "start", then stays there through 120 frames.
  w.startRoutine(w.Seconds());
  frames(120);
  // Exact comparison is right here, because adding zero leaves a floating-point value as it was;
  // the same holds for moved below.
  EXPECT_EQ(world->time.time, clock);
  EXPECT_EQ(r.steps, steps) << "no physics step at time scale 0";
  EXPECT_EQ(r.frames, framesRun + 120) << "frames go on";
  EXPECT_EQ(r.moved, moved) << "frame-time movement stops";
  EXPECT_EQ(w.log.size(), 1u) << "second-waits stand still";
  world->time.timeScale = 1;
  // 61 frames are 1.017 s, just past the one-second wait, so rounding in the sum of 60 frames
  // cannot matter.
  frames(61);
  EXPECT_EQ(w.log.size(), 2u);
  // With the clock stopped again, only the condition wait can move the routine on, which is what
  // the next entry proves.
  world->time.timeScale = 0;
  w.flag = true;
  frames(1);
  EXPECT_EQ(w.log.back(), "flag") << "condition waits go on at time scale 0";
}

TEST_F(WorldTest, PhysicsStepsFollowGameTimeAtFiftyPerSecond) {
  auto& r = world->createObject("A").add<Recorder>();
  // The first frame puts the clock at 0.0167 s with no step due. After 60 more it stands at 1.0167
  // s, past step 50 at 1.00 s and short of step 51 at 1.02 s, so the count does not hang on
  // rounding.
  frames(1);
  int before = r.steps;
  frames(60);
  EXPECT_EQ(r.steps - before, 50);
}

// Components without their own onFrame or onPhysicsStep drop out of the frame's calls;
// those with one, also through a base class, keep getting it in creation order while
// others come and go around them.
struct Quiet : eng::Component {};
struct Framed : eng::Component {
  int frames = 0;
  // Numbers its entries from 1 with the counter the test reads afterwards.
  void onFrame() override { trace("framed " + std::to_string(++frames)); }
};
// Has no hook of its own; it must get frames through the one it inherits and be found by get under
// either type.
struct FramedLeaf : Framed {};
struct Stepped : eng::Component {
  void onPhysicsStep() override { trace("stepped"); }
};

TEST_F(WorldTest, FrameHooksReachEveryComponentThatHasThemAsOthersComeAndGo) {
  std::vector<eng::Object*> quiet;
  for (int i = 0; i < 5; ++i) quiet.push_back(&world->createObject("Q" + std::to_string(i)));
  for (auto* q : quiet) q->add<Quiet>();
  auto& leaf = world->createObject("Leaf").add<FramedLeaf>();
  auto& framed = world->createObject("Framed").add<Framed>();
  world->createObject("Stepped").add<Stepped>();
  frames(3);
  // Destroying components that were created before the framed ones tests that the list of frame
  // calls survives entries going away in front. A component that lost or repeated a call would not
  // end on exactly 6.
  for (int i = 0; i < 3; ++i) quiet[i]->destroy();
  // Created between frames, so it takes part in the next three and no earlier one.
  auto& late = world->createObject("Late").add<Framed>();
  frames(3);
  EXPECT_EQ(leaf.frames, 6);
  EXPECT_EQ(framed.frames, 6);
  EXPECT_EQ(late.frames, 3);
  EXPECT_EQ(std::count(traceLog.begin(), traceLog.end(), "stepped"), 5) << "0.1 s of game time";
  EXPECT_EQ(leaf.object().get<Framed>(), &leaf) << "found through its base class";
  EXPECT_EQ(leaf.object().get<FramedLeaf>(), &leaf);
  EXPECT_EQ(leaf.object().get<Quiet>(), nullptr);
}

// The child sits one unit along the parent's x axis, with the parent at (5, 2). Unrotated, its x
// is 5 + 1 = 6; turned 180 degrees about y, it is 5 - 1 = 4 and the child counts as mirrored. A 90
// degree turn about z sends the offset (1, 0) to (0, 1), giving (5, 3).
TEST_F(WorldTest, MirroringByYRotationFlipsChildren) {
  auto& p = world->createObject("P");
  auto& c = world->createObject("C", &p);
  c.setLocalPosition({1, 0, 0});
  p.setLocalPosition({5, 2, 0});
  EXPECT_FLOAT_EQ(c.position().x, 6);
  p.setLocalRotation({0, 180, 0});
  EXPECT_NEAR(c.position().x, 4, 1e-5);
  EXPECT_TRUE(c.worldMirrored());
  p.setLocalRotation({0, 0, 90});
  EXPECT_NEAR(c.position().x, 5, 1e-5);
  EXPECT_NEAR(c.position().y, 3, 1e-5);
  // Setting a world position has to be undone through the parent: with the parent at (5, 2) and
  // turned 90 degrees, the local position that reads back as the origin is (-2, 5).
  c.setPosition(eng::Vec3{0, 0, 0});
  EXPECT_NEAR(c.position().x, 0, 1e-5);
  EXPECT_NEAR(c.position().y, 0, 1e-5);
}

// --- scenes and templates --------------------------------------------------------------

class SceneTest : public WorldTest {};

// An instance takes its template's tag, fields and children, including a child that starts hidden,
// but gets "(Clone)" added to its name. The position comes from the call.
TEST_F(SceneTest, TemplatesInstantiateAsClonesWithFieldsAndLinks) {
  assets.write("Prefabs/Objects/Thing.json", R"({
    "name": "Thing", "tag": "EnemyParent",
    "components": [{"type": "Recorder", "label": "thing"}],
    "children": [{"name": "Inner", "active": false}]
  })");
  auto& o = world->instantiate("Prefabs/Objects/Thing", {2, 3, 0});
  EXPECT_EQ(o.name(), "Thing(Clone)");
  EXPECT_EQ(o.tag(), "EnemyParent");
  EXPECT_FLOAT_EQ(o.position().x, 2);
  ASSERT_NE(o.get<Recorder>(), nullptr);
  EXPECT_EQ(o.get<Recorder>()->label, "thing");
  ASSERT_NE(o.find("Inner"), nullptr);
  EXPECT_FALSE(o.find("Inner")->activeSelf());
}

TEST_F(SceneTest, LinksResolveInsideTemplatesAndFromTheScene) {
  assets.write("Prefabs/Objects/Pair.json", R"({
    "name": "Pair",
    "components": [{"type": "Linker", "target": "Inner", "recorder": "Inner"}],
    "children": [{"name": "Inner", "components": [{"type": "Recorder", "label": "in"}]}]
  })");
  // The scene entry's Linker is merged with the template's by type. It replaces target only, so
  // recorder keeps the template's link, and "set" patches the component on the child by its path.
  assets.write("scenes/Links.json", R"({"objects": [
    {"name": "Player", "components": [{"type": "Recorder"}]},
    {"template": "Prefabs/Objects/Pair", "name": "P1",
     "components": [{"type": "Linker", "target": "/Player"}],
     "set": {"Inner": {"components": [{"type": "Recorder", "label": "patched"}]}}}
  ]})");
  world->loadScene("Links");
  auto* p1 = world->find("P1");
  ASSERT_NE(p1, nullptr);
  auto* l = p1->get<Linker>();
  EXPECT_EQ(l->target.get(), world->find("Player")) << "the scene's own value overrides the template's";
  ASSERT_TRUE(l->recorder);
  EXPECT_EQ(l->recorder->label, "patched");
  // The link leads to the Inner of this very instance, not to anything shared through the
  // template.
  EXPECT_EQ(&l->recorder->object(), p1->find("Inner"));
}

// Three templates build on each other, Leaf on Middle on Root. Components with the same type name
// merge, "set" reaches children by path, and "remove" drops what the base supplied.
TEST_F(SceneTest, ATemplateBasedOnAnotherHoldsOnlyWhatDiffers) {
  assets.write("Prefabs/Objects/Root.json", R"({
    "name": "Root", "tag": "EnemyParent",
    "components": [{"type": "Recorder", "label": "root"}, {"type": "Linker", "target": "Inner"}],
    "children": [{"name": "Inner", "components": [{"type": "Recorder", "label": "in"}],
                  "children": [{"name": "Deep", "active": false}]}]
  })");
  assets.write("Prefabs/Objects/Middle.json", R"({
    "base": "Prefabs/Objects/Root", "name": "Middle",
    "components": [{"type": "Recorder", "label": "middle"}],
    "set": {"Inner/Deep": {"active": true, "components": [{"type": "Recorder", "label": "deep"}]}}
  })");
  // No name is given, so the instance is called after the file. Inner loses its Recorder and gains
  // a BlueRecorder: the same class, but a different name and therefore a separate component.
  assets.write("Prefabs/Objects/Leaf.json", R"({
    "base": "Prefabs/Objects/Middle",
    "remove": ["Linker"],
    "children": [{"name": "Extra", "components": [{"type": "Linker", "target": "Inner/Deep", "recorder": "Inner"}]}],
    "set": {"Inner": {"remove": ["Recorder"], "components": [{"type": "BlueRecorder"}],
                      "children": [{"name": "Added"}]}}
  })");
  auto& leaf = world->instantiate("Prefabs/Objects/Leaf", {1, 0, 0});
  EXPECT_EQ(leaf.name(), "Leaf(Clone)") << "a base's name gives way to the file's own";
  EXPECT_EQ(leaf.tag(), "EnemyParent");
  EXPECT_EQ(leaf.get<Recorder>()->label, "middle") << "the nearer override wins";
  EXPECT_EQ(leaf.get<Linker>(), nullptr) << "removed";
  eng::Object* inner = leaf.find("Inner");
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(inner->get<Recorder>(), nullptr);
  EXPECT_EQ(inner->get<Recorder>()->typeName(), "BlueRecorder");
  EXPECT_EQ(inner->get<Recorder>()->label, "BlueRecorder");
  EXPECT_NE(leaf.find("Inner/Added"), nullptr);
  EXPECT_TRUE(leaf.find("Inner/Deep")->activeSelf());
  // The path "Inner/Deep" is written on the child Extra, yet it starts at Leaf's root rather than
  // at Extra.
  auto* extra = leaf.find("Extra")->get<Linker>();
  EXPECT_EQ(extra->target.get(), leaf.find("Inner/Deep")) << "links in the overrides start at the new root";
  // A link to a Recorder accepts the BlueRecorder, because links match by class and not by
  // registered name.
  EXPECT_EQ(extra->recorder.get(), inner->get<Recorder>());

  // Made after Leaf on purpose: if Leaf's removals had altered the shared base data, Middle would
  // now lack its Linker or Inner's Recorder.
  auto& middle = world->instantiate("Prefabs/Objects/Middle", {0, 0, 0});
  EXPECT_EQ(middle.get<Linker>()->target.get(), middle.find("Inner")) << "the base's own links still resolve";
  EXPECT_EQ(middle.find("Inner")->get<Recorder>()->label, "in") << "the base is not changed by what is based on it";

  assets.write("scenes/Based.json", R"({"objects": [
    {"template": "Prefabs/Objects/Middle", "name": "M", "set": {"Inner": {"components": [{"type": "Recorder", "label": "scene"}]}}}
  ]})");
  world->loadScene("Based");
  EXPECT_EQ(world->find("M")->find("Inner")->get<Recorder>()->label, "scene");
  // The scene's "set" on Inner adds to Middle's own "set" on Inner/Deep instead of replacing it.
  EXPECT_EQ(world->find("M")->find("Inner/Deep")->get<Recorder>()->label, "deep");
}

// Merging goes by registered name, so the scene's RedRecorder updates the template's and does not
// add a second one. On B the label is the one its factory set, as no data overrides it.
TEST_F(SceneTest, OneClassRegisteredUnderTwoNamesKeepsEachName) {
  assets.write("Prefabs/Objects/Two.json", R"({"components": [{"type": "RedRecorder"}],
    "children": [{"name": "B", "components": [{"type": "BlueRecorder"}]}]})");
  assets.write("scenes/Two.json", R"({"objects": [{"template": "Prefabs/Objects/Two", "name": "T",
    "components": [{"type": "RedRecorder", "label": "set by the scene"}]}]})");
  world->loadScene("Two");
  eng::Object& t = *world->find("T");
  EXPECT_EQ(t.components().size(), 1u) << "the scene's values merged into the template's RedRecorder";
  EXPECT_EQ(t.get<Recorder>()->typeName(), "RedRecorder");
  EXPECT_EQ(t.get<Recorder>()->label, "set by the scene");
  EXPECT_EQ(t.find("B")->get<Recorder>()->label, "BlueRecorder");
}

// One broken set of templates and the error it must cause. The name becomes part of the test's
// name, so it has to be unique in the table and made of letters, digits or underscores.
struct BadTemplate {
  const char* name;
  // Pairs of asset path without extension and JSON text.
  std::vector<std::pair<const char*, const char*>> files;  // the first is instantiated
  const char* expect;
  const char* file;  // the file named by the error
  int line;
};

class TemplateBaseErrorTest : public WorldTest, public ::testing::WithParamInterface<BadTemplate> {};

TEST_P(TemplateBaseErrorTest, IsRefusedNamingFileLineAndReason) {
  const BadTemplate& b = GetParam();
  for (auto& [path, text] : b.files) assets.write(std::string(path) + ".json", text);
  // Written for every case, after the case's own files; only the rows that build on Base use it.
  assets.write("Prefabs/Objects/Base.json", R"({"name": "Base", "children": [{"name": "Inner"}]})");
  try {
    world->instantiate(b.files.front().first, {0, 0, 0});
    FAIL() << "expected a DataError";
  } catch (const eng::DataError& e) {
    EXPECT_NE(std::string(e.what()).find(b.expect), std::string::npos) << e.what();
    EXPECT_NE(e.file.find(b.file), std::string::npos) << e.what();
    EXPECT_EQ(e.line, b.line) << e.what();
  }
  // No scene was loaded, so any root here would be a half-built object from the failed call.
  EXPECT_TRUE(world->roots().empty()) << "nothing of a refused template is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateBaseErrorTest,
    ::testing::Values(
        BadTemplate{"UnknownBase", {{"Prefabs/Objects/A", "{\n \"base\": \"Prefabs/Objects/Gone\"}"}},
                    "no object template 'Prefabs/Objects/Gone'", "Prefabs/Objects/A.json", 2},
        BadTemplate{"BaseOfItself", {{"Prefabs/Objects/A", "{\n\n \"base\": \"Prefabs/Objects/A\"}"}},
                    "cycle: Prefabs/Objects/A -> Prefabs/Objects/A", "Prefabs/Objects/A.json", 3},
        BadTemplate{"CycleOfTwo",
                    {{"Prefabs/Objects/A", "{\"base\": \"Prefabs/Objects/B\"}"},
                     {"Prefabs/Objects/B", "{\n \"base\": \"Prefabs/Objects/A\"}"}},
                    "Prefabs/Objects/A -> Prefabs/Objects/B -> Prefabs/Objects/A", "Prefabs/Objects/B.json", 2},
        BadTemplate{"CycleThroughAChild",
                    {{"Prefabs/Objects/A", "{\"base\": \"Prefabs/Objects/B\"}"},
                     {"Prefabs/Objects/B", "{\"children\": [\n {\"template\": \"Prefabs/Objects/A\"}]}"}},
                    "cycle", "Prefabs/Objects/B.json", 2},
        BadTemplate{"SetOfAMissingChild",
                    {{"Prefabs/Objects/A",
                      "{\"base\": \"Prefabs/Objects/Base\", \"set\": {\n \"Outer\": {\"active\": false}}}"}},
                    "the template 'Prefabs/Objects/Base' has no child 'Outer'", "Prefabs/Objects/A.json", 2},
        BadTemplate{"RemoveOfAMissingComponent",
                    {{"Prefabs/Objects/A", "{\"base\": \"Prefabs/Objects/Base\",\n \"remove\": [\n \"Linker\"]}"}},
                    "no component 'Linker' to remove", "Prefabs/Objects/A.json", 3},
        BadTemplate{"UnknownKeyInADerivedTemplate",
                    {{"Prefabs/Objects/A", "{\"base\": \"Prefabs/Objects/Base\",\n \"chidlren\": []}"}},
                    "unknown key 'chidlren'", "Prefabs/Objects/A.json", 2},
        BadTemplate{"BadFieldInTheBase",
                    {{"Prefabs/Objects/A", "{\"base\": \"Prefabs/Objects/C\"}"},
                     {"Prefabs/Objects/C", "{\"components\": [\n{\"type\": \"Recorder\", \"label\": 3}]}"}},
                    "expected a text", "Prefabs/Objects/C.json", 2}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SceneTest, KeptObjectSurvivesASceneLoadAndSceneLoadedIsNotified) {
  assets.write("scenes/One.json", R"({"objects": [{"name": "Keeper"}, {"name": "Local"}]})");
  assets.write("scenes/Two.json", R"({"objects": [{"name": "Keeper"}, {"name": "Other"}]})");
  world->loadScene("One");
  auto* keeper = world->find("Keeper");
  ASSERT_NE(keeper, nullptr);
  // Marks this one object; its sibling Local goes when the next scene loads.
  keeper->keepAcrossScenes();
  std::vector<std::string> loaded;
  // Registered after scene One has loaded, so the list holds only Two.
  world->onSceneLoaded([&](const std::string& n) { loaded.push_back(n); });
  world->loadScene("Two");
  EXPECT_EQ(world->sceneName(), "Two");
  EXPECT_EQ(loaded, std::vector<std::string>{"Two"});
  EXPECT_EQ(world->find("Local"), nullptr);
  EXPECT_NE(world->find("Other"), nullptr);
  int keepers = 0;
  // Adds 1 for each object with that name, since the comparison yields true or false.
  world->forEachObject([&](eng::Object& o) { keepers += o.name() == "Keeper"; });
  EXPECT_EQ(keepers, 2) << "the kept one and the newcomer, which the game may remove";
}

// The old scene stays current on every frame until done is set, and progress may pause but not
// fall. Starting last at -1 lets a first progress of 0 pass.
TEST_F(SceneTest, BackgroundLoadReportsRisingProgressThenSwitches) {
  assets.write("scenes/Start.json", R"({"objects": [{"name": "S"}]})");
  assets.write("scenes/Next.json", R"({"objects": [{"name": "N"}]})");
  world->loadScene("Start");
  auto load = world->loadSceneAsync("Next");
  float last = -1;
  int framesTaken = 0;
  // The limit of 100 frames makes a load that never finishes fail the test instead of hanging it.
  while (!load->done && framesTaken < 100) {
    EXPECT_GE(load->progress, last);
    last = load->progress;
    EXPECT_EQ(world->sceneName(), "Start");
    frames(1);
    ++framesTaken;
  }
  EXPECT_TRUE(load->done);
  EXPECT_GT(framesTaken, 1) << "a background load takes more than one frame";
  EXPECT_EQ(world->sceneName(), "Next");
}

// The loading screen's background load prepares what its scene shows before it switches,
// and leaves what can wait (sounds) for the spare frames after the scene's first frame; a
// scene loaded at once still brings everything with it.
TEST_F(SceneTest, ABackgroundLoadLeavesWhatCanWaitForAfterItsSceneShows) {
  // Stands in the asset pipeline and writes down which names it is asked to load. Only names under
  // Audio/ are said to be able to wait.
  struct Preloads : eng::Subsystem {
    std::vector<std::string> done;
    bool canWait(eng::World&, const std::string& r) override { return r.starts_with("Audio/"); }
    bool preload(eng::World&, const std::string& r) override {
      done.push_back(r);
      return true;
    }
    // Goes through preload, so both ways of asking end up in the same list.
    bool preloadOnLoad(eng::World& w, const std::string& r) override { return preload(w, r); }
    bool has(const std::string& r) const { return std::count(done.begin(), done.end(), r) > 0; }
  };
  // The world owns the subsystem; the reference is used only while that world lives.
  auto& preloads = world->addSystem(std::make_unique<Preloads>());
  // The contents need not be a real picture or sound, as Preloads records names and opens nothing.
  assets.write("Sprites/Back.png", "a picture");
  assets.write("Audio/Tune.ogg", "a sound");
  assets.write("Audio/Other.ogg", "a sound");
  assets.write("scenes/Start.json", R"({"objects": [{"name": "S"}]})");
  // The asset names sit in ordinary label fields, without their extension. The two components have
  // different type names, so each carries one asset.
  assets.write("scenes/Next.json", R"({"objects": [{"name": "N", "components": [
    {"type": "Recorder", "label": "Sprites/Back"}, {"type": "RedRecorder", "label": "Audio/Tune"}]}]})");
  assets.write("scenes/Third.json", R"({"objects": [{"components": [{"type": "Recorder", "label": "Audio/Other"}]}]})");
  world->loadScene("Start");
  world->loadSceneAsync("Next");
  // Stops at the frame that switched scenes, so the checks below see what was loaded before the
  // new scene had a frame of its own.
  for (int i = 0; i < 100 && world->sceneName() != "Next"; ++i) frames(1);
  ASSERT_EQ(world->sceneName(), "Next");
  EXPECT_TRUE(preloads.has("Sprites/Back")) << "what the scene shows, before it shows";
  EXPECT_FALSE(preloads.has("Audio/Tune")) << "what can wait, not yet";
  frames(1);
  EXPECT_FALSE(preloads.has("Audio/Tune")) << "the scene's first frame is its own";
  frames(3);
  EXPECT_TRUE(preloads.has("Audio/Tune")) << "then in its spare frames";
  world->loadScene("Third");
  EXPECT_TRUE(preloads.has("Audio/Other")) << "a scene loaded at once brings its sounds";
}

// One broken file and the error it must cause. A line of 0 would skip the line check.
struct BadData {
  const char* name;
  const char* file;
  const char* text;
  const char* expect;  // part of the message
  int line;
};

class SceneErrorTest : public WorldTest, public ::testing::WithParamInterface<BadData> {};

// A scene whose objects nest `depth` deep, one child a line from line 2.
std::string nestedChildren(int depth) {
  std::string text = "{\"objects\": [\n";
  for (int i = 0; i < depth; ++i) text += "{\"name\": \"c\", \"children\": [\n";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}
// Has static lifetime because the DeepNesting row keeps only its c_str() pointer, which is read
// when the test runs.
const std::string kDeepScene = nestedChildren(20000);

TEST_P(SceneErrorTest, BadDataIsRefusedNamingFileLineAndReason) {
  const BadData& b = GetParam();
  assets.write("Prefabs/Objects/Good.json", R"({"name": "Good"})");
  assets.write(b.file, b.text);
  assets.write("scenes/Keep.json", R"({"objects": [{"name": "Old"}]})");
  // Puts a good scene in place first, so that the last check can tell whether a failed load has
  // already torn it down.
  world->loadScene("Keep");
  try {
    world->loadScene("Bad");
    FAIL() << "expected a DataError";
  } catch (const eng::DataError& e) {
    EXPECT_NE(std::string(e.what()).find(b.expect), std::string::npos) << e.what();
    EXPECT_NE(e.file.find(".json"), std::string::npos) << e.what();
    if (b.line) {
      EXPECT_EQ(e.line, b.line) << e.what();
    }
  }
  EXPECT_NE(world->find("Old"), nullptr) << "a failed load leaves the current scene alone";
}

// The number rows fail at different stages. 1e400 exceeds a double, so the JSON number itself is
// refused; 1e39 fits a double but not the float field speed; 1e308 fits a double but not the int
// field count. The 1e30 values fit a float and fail on the limit of 1000000 for positions and
// sizes.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneErrorTest,
    ::testing::Values(
        BadData{"Malformed", "scenes/Bad.json", "{\"objects\": [\n{\"name\": \"x\",,}]}", "malformed JSON", 2},
        BadData{"UnknownComponent", "scenes/Bad.json",
                "{\"objects\": [\n {\"name\": \"x\",\n  \"components\": [{\"type\": \"Nope\"}]}]}",
                "unknown component 'Nope'", 3},
        BadData{"UnknownField", "scenes/Bad.json",
                "{\"objects\": [{\"name\": \"x\", \"components\": [\n{\"type\": \"Recorder\",\n \"lable\": \"y\"}]}]}",
                "no field 'lable'", 3},
        BadData{"WrongFieldType", "scenes/Bad.json",
                "{\"objects\": [{\"name\": \"x\", \"components\": [{\"type\": \"Recorder\", \"label\": 3}]}]}",
                "expected a text", 1},
        BadData{"MissingTemplate", "scenes/Bad.json",
                "{\"objects\": [\n\n{\"template\": \"Prefabs/Objects/Gone\"}]}", "no object template", 3},
        BadData{"LeavesAssetRoot", "scenes/Bad.json", "{\"objects\": [{\"template\": \"../../etc/passwd\"}]}",
                "leave the asset folder", 1},
        BadData{"UnknownKey", "scenes/Bad.json", "{\"objects\": [{\"nmae\": \"x\"}]}", "unknown key 'nmae'", 1},
        BadData{"UnknownLayer", "scenes/Bad.json", "{\"objects\": [{\"layer\": \"Nowhere\"}]}", "unknown layer", 1},
        BadData{"BrokenLink", "scenes/Bad.json",
                "{\"objects\": [{\"name\": \"x\", \"components\": [{\"type\": \"Linker\", \"target\": \"/Ghost\"}]}]}",
                "names no object", 1},
        BadData{"LinkWithoutComponent", "scenes/Bad.json",
                "{\"objects\": [{\"name\": \"x\", \"components\": [{\"type\": \"Linker\", \"recorder\": \"/x\"}]}]}",
                "no component of the linked type", 1},
        // Line 51 opens the 101st level: objects and their children arrays, two a line.
        BadData{"DeepNesting", "scenes/Bad.json", kDeepScene.c_str(), "nests more than 100 levels deep", 51},
        BadData{"NumberBeyondDouble", "scenes/Bad.json", "{\"objects\": [\n{\"position\": [1e400, 0]}]}",
                "the number 1e400 is beyond the range of numbers", 2},
        BadData{"FloatBeyondRange", "scenes/Bad.json",
                "{\"objects\": [{\"components\": [\n{\"type\": \"Recorder\",\n \"speed\": 1e39}]}]}",
                "beyond the range of this field's numbers", 3},
        BadData{"WholeNumberBeyondRange", "scenes/Bad.json",
                "{\"objects\": [{\"components\": [\n{\"type\": \"Recorder\",\n \"count\": 1e308}]}]}",
                "beyond the whole numbers of this field", 3},
        BadData{"HugeColliderSize", "scenes/Bad.json",
                "{\"objects\": [{\"components\": [\n{\"type\": \"BoxCollider\",\n \"size\": [1e30, 1]}]}]}",
                "is beyond 1000000.0", 3},
        BadData{"UnknownLayerInAField", "scenes/Bad.json",
                "{\"objects\": [{\"components\": [\n{\"type\": \"Recorder\",\n \"layerWhenHit\": \"Defualt\"}]}]}",
                "unknown layer 'Defualt'", 3},
        BadData{"HugePosition", "scenes/Bad.json", "{\"objects\": [{\n\"position\": [0, -1e30]}]}",
                "is beyond 1000000.0", 2}),
    [](const auto& param) { return std::string(param.param.name); });

// Links are judged by where they lead, not by being links: Alias points back into the asset folder
// and loads, Elsewhere points to a second temporary folder and is refused, although both paths
// look like ordinary names under Prefabs.
TEST_F(SceneTest, ALinkLeadingOutOfTheAssetsIsRefusedOneInsideIsFollowed) {
  testing_support::TempAssets outside;
  outside.write("Thing.json", R"({"name": "Stranger"})");
  assets.write("Prefabs/Objects/Thing.json", R"({"name": "Thing"})");
  std::filesystem::create_directory_symlink(outside.dir, assets.dir / "Prefabs" / "Elsewhere");
  std::filesystem::create_directory_symlink(assets.dir / "Prefabs" / "Objects", assets.dir / "Prefabs" / "Alias");
  assets.write("scenes/Inside.json", R"({"objects": [{"template": "Prefabs/Alias/Thing"}]})");
  world->loadScene("Inside");
  EXPECT_NE(world->find("Thing"), nullptr);
  assets.write("scenes/Out.json", R"({"objects": [
    {"template": "Prefabs/Elsewhere/Thing"}]})");
  try {
    world->loadScene("Out");
    FAIL() << "a template outside the assets was loaded";
  } catch (const eng::DataError& e) {
    EXPECT_NE(e.reason.find("a link takes it out of the asset folder"), std::string::npos) << e.what();
    EXPECT_EQ(e.line, 2) << e.what();
  }
  EXPECT_EQ(world->find("Stranger"), nullptr);
}

TEST_F(SceneTest, WhatAComponentMakesDuringPlayIsCheckedWhenItsSceneLoads) {
  // The shooter sits in a template the scene uses; its shot is missing, then broken.
  assets.write("Prefabs/Characters/Gunner.json", R"({"name": "Gunner",
    "components": [{"type": "Recorder"},
                   {"type": "Shooter"}]})");
  assets.write("scenes/Range.json", R"({"objects": [{"template": "Prefabs/Characters/Gunner"}]})");
  auto loadFails = [&](const std::string& expect) {
    try {
      world->loadScene("Range");
      ADD_FAILURE() << "loaded";
    } catch (const eng::DataError& e) {
      EXPECT_NE(e.reason.find(expect), std::string::npos) << e.what();
      EXPECT_TRUE(e.file.ends_with("Gunner.json")) << e.what();
      EXPECT_EQ(e.line, 3) << e.what();
    }
  };
  loadFails("a Shooter loads 'Prefabs/Objects/Shot' during play, and there is no such object template");
  assets.write("Prefabs/Objects/Shot.json", R"({"name": "Shot", "components": [{"type": "Recorder", "label": "shot"}]})");
  // The same scene loads as soon as the template exists, so the earlier failure was not
  // remembered.
  world->loadScene("Range");
  EXPECT_NE(world->find("Gunner"), nullptr);
  EXPECT_EQ(world->find("Shot"), nullptr) << "checked, not made";

  // A spawned template that does not build is named with what is wrong inside it.
  assets.write("Prefabs/Characters/Gunner2.json", R"({"name": "Gunner2",
    "components": [{"type": "Recorder"},
                   {"type": "BadShooter"}]})");
  assets.write("Prefabs/Objects/BadShot.json", R"({"name": "BadShot", "components": [{"type": "Bullet"}]})");
  assets.write("scenes/Range.json", R"({"objects": [{"template": "Prefabs/Characters/Gunner2"}]})");
  // A new world is needed because the registry was handed over in SetUp and knows no BadShooter.
  // This registry has no Bullet either, which is what breaks BadShot.
  world = std::make_unique<eng::World>(eng::WorldOptions{.assetRoot = assets.root()}, [] {
    auto reg = std::make_unique<eng::Registry>();
    reg->add<Recorder>("Recorder");
    reg->add<BadShooter>("BadShooter");
    return reg;
  }());
  try {
    world->loadScene("Range");
    ADD_FAILURE() << "loaded";
  } catch (const eng::DataError& e) {
    EXPECT_NE(e.reason.find("a BadShooter loads 'Prefabs/Objects/BadShot' during play, which does not load: "),
              std::string::npos) << e.what();
    // The reason carries the inner error whole, with its own file, line and path in the JSON,
    // while the outer error still points at the component that declares the template.
    EXPECT_NE(e.reason.find("BadShot.json:1: at /components/0/type: unknown component 'Bullet'"), std::string::npos)
        << e.what();
    EXPECT_EQ(e.line, 3) << e.what();
  }
}

// Uses the registry alone, without world or fixture.
TEST(Registry, AClassNameRegisteredTwiceIsRefusedNamingIt) {
  eng::Registry registry;
  registry.add<Recorder>("Recorder");
  try {
    registry.add<Waiter>("Recorder");
    FAIL() << "a second class took the name";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("'Recorder' is registered twice"), std::string::npos) << e.what();
  }
  // The cast gives null both when the name is gone and when it belongs to another class, so one
  // check shows that the failed add left the first entry in place.
  EXPECT_NE(dynamic_cast<const eng::ClassInfo<Recorder>*>(registry.find("Recorder")), nullptr) << "the first stays";
}

TEST_F(SceneTest, MissingSceneIsAnErrorAndNotACrash) {
  EXPECT_THROW(world->loadScene("Level41"), eng::DataError);
}

}  // namespace
