// One headless frame of a busy level-sized scene, against the same Box2D world stepped
// bare: what the engine adds to physics every frame. The scene has 150 objects: 30 static
// boxes (floor, walls, ceiling, platforms), 30 walking boxes that set their velocity every
// physics step, 40 floating circles with trigger areas, 40 small loose boxes and 10 trigger
// zones the walkers pass through; every object also reads and writes its transform every
// frame, as the game's components do. A frame here is one physics step of game time, so
// both sides simulate the same steps.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <box2d/box2d.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace {

namespace fs = std::filesystem;
using eng::Vec2;

constexpr float kStep = eng::Time::kFixedStep;
constexpr int kTurnSteps = 100;  // walkers and floaters turn round every 2 s
constexpr float kWalkSpeed = 2;
constexpr float kFloatSpeed = 0.3f;
constexpr int kWarmUpSteps = 300;  // loose boxes land and settle first
constexpr float kBodyRadius = 0.4f;
constexpr float kTriggerRadius = 0.6f;

struct Box {
  Vec2 at, size;
};

// Where everything stands; both worlds are built from it.
struct Layout {
  std::vector<Box> statics, zones, walkers, smalls;
  std::vector<Vec2> floaters;
};

Layout layout() {
  Layout l;
  for (int i = 0; i < 20; ++i) l.statics.push_back({{-19.0f + 2 * i, 0}, {2, 1}});  // floor
  l.statics.push_back({{-21, 7}, {1, 15}});
  l.statics.push_back({{21, 7}, {1, 15}});
  l.statics.push_back({{0, 15}, {44, 1}});
  for (float x : {-15.0f, -5.0f, 5.0f, 15.0f}) l.statics.push_back({{x, 5}, {4, 0.5f}});
  for (float x : {-10.0f, 0.0f, 10.0f}) l.statics.push_back({{x, 10}, {4, 0.5f}});
  for (int i = 0; i < 10; ++i) l.zones.push_back({{-18.0f + 4 * i, 1.5f}, {1, 2}});
  for (int i = 0; i < 30; ++i) l.walkers.push_back({{-18.0f + 1.2f * i, 1.0f}, {0.8f, 1}});
  for (int i = 0; i < 40; ++i) l.smalls.push_back({{-15.5f + 0.8f * i, 3.0f + (i % 2)}, {0.4f, 0.4f}});
  for (int i = 0; i < 40; ++i) l.floaters.push_back({-9.5f + (i % 20), i < 20 ? 7.0f : 12.5f});
  return l;
}

// +1 for the first kTurnSteps steps, then -1, and so on.
float direction(int step) { return (step / kTurnSteps) % 2 ? -1.0f : 1.0f; }

// --- the engine's side -------------------------------------------------------------------

struct Walker : eng::Component {
  eng::Ref<eng::Body> rb;
  int steps = 0;

 protected:
  void onCreate() override { rb = object().get<eng::Body>(); }
  void onPhysicsStep() override {
    if (eng::Body* b = rb.get()) b->setVelocity({direction(steps++) * kWalkSpeed, b->velocity().y});
  }
};

struct Floater : eng::Component {
  eng::Ref<eng::Body> rb;
  int steps = 0;

 protected:
  void onCreate() override { rb = object().get<eng::Body>(); }
  void onPhysicsStep() override {
    if (eng::Body* b = rb.get()) b->setVelocity({0, direction(steps++) * kFloatSpeed});
  }
};

// Reads the position and writes the drawing depth from it, every frame.
struct Toucher : eng::Component {
 protected:
  void onFrame() override {
    eng::Vec3 p = object().position();
    object().setLocalPosition({p.x, p.y, -0.01f * p.y});
  }
};

class TempFolder {
 public:
  TempFolder() : dir(fs::temp_directory_path() / ("sudsword-bench-frame-" + std::to_string(::getpid()))) {
    fs::create_directories(dir / "assets");
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  fs::path dir;
};

class EngineScene {
 public:
  EngineScene()
      : world(eng::WorldOptions{.assetRoot = (folder.dir / "assets").string(), .headless = true},
              std::make_unique<eng::Registry>()) {
    eng::registerEngineComponents(world.registry());
    eng::installEngine(world, {.dataDir = (folder.dir / "data").string()});
    Layout l = layout();
    for (const Box& b : l.statics) add("Static", b.at, [&](eng::Object& o) { box(o, b.size, false); });
    for (const Box& b : l.zones) add("Zone", b.at, [&](eng::Object& o) { box(o, b.size, true); });
    for (const Box& b : l.walkers)
      add("Walker", b.at, [&](eng::Object& o) {
        o.add<eng::Body>().freezeRotation = true;
        box(o, b.size, false);
        o.add<Walker>();
      });
    for (const Box& b : l.smalls)
      add("Small", b.at, [&](eng::Object& o) {
        o.add<eng::Body>();
        box(o, b.size, false);
      });
    for (Vec2 at : l.floaters)
      add("Floater", at, [&](eng::Object& o) {
        o.add<eng::Body>().gravityScale = 0;
        o.add<eng::CircleCollider>().radius = kBodyRadius;
        auto& area = o.add<eng::CircleCollider>();
        area.radius = kTriggerRadius;
        area.isTrigger = true;
        o.add<Floater>();
      });
    for (int i = 0; i < kWarmUpSteps; ++i) frame();
  }
  void frame() { world.frame(kStep); }
  size_t objects() const { return world.roots().size(); }
  b2World& box2d() { return world.system<eng::PhysicsWorld>()->box2d(); }

 private:
  template <class Build>
  void add(const char* name, Vec2 at, const Build& build) {
    eng::Object& o = world.createObject(name);
    o.setActive(false);  // components start with their fields set, as from data
    o.setLocalPosition({at.x, at.y, 0});
    build(o);
    o.add<Toucher>();
    o.setActive(true);
  }
  static void box(eng::Object& o, Vec2 size, bool trigger) {
    auto& c = o.add<eng::BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
  }

  TempFolder folder;
  eng::World world;
};

// --- Box2D alone -------------------------------------------------------------------------

class BareScene {
 public:
  BareScene() : world(b2Vec2(eng::PhysicsWorld::kGravity.x, eng::PhysicsWorld::kGravity.y)) {
    Layout l = layout();
    for (const Box& b : l.statics) box(body(b2_staticBody, b.at, false), b.size, false);
    for (const Box& b : l.zones) box(body(b2_staticBody, b.at, false), b.size, true);
    for (const Box& b : l.walkers) {
      b2Body* w = body(b2_dynamicBody, b.at, true);
      box(w, b.size, false);
      unitMass(w);
      walkers.push_back(w);
    }
    for (const Box& b : l.smalls) {
      b2Body* s = body(b2_dynamicBody, b.at, false);
      box(s, b.size, false);
      unitMass(s);
    }
    for (Vec2 at : l.floaters) {
      b2Body* f = body(b2_dynamicBody, at, false);
      f->SetGravityScale(0);
      circle(f, kBodyRadius, false);
      circle(f, kTriggerRadius, true);
      unitMass(f);
      floaters.push_back(f);
    }
    for (int i = 0; i < kWarmUpSteps; ++i) step();
  }
  void step() {
    float d = direction(steps++);
    for (b2Body* w : walkers) w->SetLinearVelocity({d * kWalkSpeed, w->GetLinearVelocity().y});
    for (b2Body* f : floaters) f->SetLinearVelocity({0, d * kFloatSpeed});
    world.Step(kStep, eng::PhysicsWorld::kVelocityIterations, eng::PhysicsWorld::kPositionIterations);
  }
  b2World& box2d() { return world; }

 private:
  static void box(b2Body* b, Vec2 size, bool trigger) {
    b2PolygonShape shape;
    shape.SetAsBox(size.x / 2, size.y / 2);
    fixture(b, shape, trigger);
  }
  static void circle(b2Body* b, float radius, bool trigger) {
    b2CircleShape shape;
    shape.m_radius = radius;
    fixture(b, shape, trigger);
  }
  // As the engine makes them: 0.4 friction, triggers weigh nothing.
  static void fixture(b2Body* b, const b2Shape& shape, bool trigger) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = trigger ? 0.0f : 1.0f;
    def.friction = 0.4f;
    def.isSensor = trigger;
    b->CreateFixture(&def);
  }
  b2Body* body(b2BodyType type, Vec2 at, bool fixedRotation) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(at.x, at.y);
    def.fixedRotation = fixedRotation;
    return world.CreateBody(&def);
  }
  // The engine's bodies weigh 1 kg unless told otherwise.
  static void unitMass(b2Body* b) {
    b2MassData m;
    b->GetMassData(&m);
    m.I /= m.mass;
    m.mass = 1;
    b->SetMassData(&m);
  }

  b2World world;
  std::vector<b2Body*> walkers, floaters;
  int steps = 0;
};

// What Box2D has to do, so the two sides can be seen to simulate the same scene.
void countWork(benchmark::State& state, b2World& w) {
  int awake = 0, touching = 0;
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) awake += b->GetType() != b2_staticBody && b->IsAwake();
  for (b2Contact* c = w.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching();
  state.counters["awake"] = awake;
  state.counters["touching"] = touching;
}

void BM_EngineFrame(benchmark::State& state) {
  EngineScene scene;
  for (auto _ : state) scene.frame();
  state.counters["objects"] = double(scene.objects());
  countWork(state, scene.box2d());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_BareBox2dStep(benchmark::State& state) {
  BareScene scene;
  for (auto _ : state) scene.step();
  countWork(state, scene.box2d());
}
BENCHMARK(BM_BareBox2dStep)->Unit(benchmark::kMicrosecond);

}  // namespace
