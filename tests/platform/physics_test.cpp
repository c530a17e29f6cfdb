// Physics: real worlds stepped headless. Resting bodies read a vertical velocity of
// exactly 0, knocked bodies come to rest, contact and trigger events reach both objects
// (also when one is removed), the layer table and the ignore rule decide what meets,
// handlers may remove objects, time scale 0 stops physics, and bodies keep to their
// settings (kinematic, frozen axes, gravity scale, mass) and shapes to their objects.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/resources.h"
#include "platform/world.h"
#include "support/temp_assets.h"

namespace {

using eng::Vec2;

// Shorter than the fixed physics step of 0.02 s, so some frames run no step: 60 frames make about
// 50 steps.
constexpr float kFrame = 1.0f / 60;

// Default meets Default and Platform; Ghost meets nothing.
constexpr const char* kLayers = R"({"layers": [
  {"name": "Default", "collidesWith": ["Default", "Platform"]},
  {"name": "Platform"},
  {"name": "Ghost"}
]})";

// Writes down every contact and trigger event its object hears.
struct Recorder : eng::Component {
  struct Entry {
    std::string kind;
    std::string other;  // the other object's name, "(gone)" once it is removed
    // A copy of what the handler was given, so the tags, layers and velocities can be checked
    // after the event.
    eng::Contact contact;
  };
  std::vector<Entry> log;

  int count(const std::string& kind) const {
    int n = 0;
    for (auto& e : log) n += e.kind == kind;
    return n;
  }
  // The pointer leads into the log, so it is good only until the next event is appended. Null
  // means no such event was heard.
  const Entry* first(const std::string& kind) const {
    for (auto& e : log)
      if (e.kind == kind) return &e;
    return nullptr;
  }

 protected:
  void onContactBegin(const eng::Contact& c) override { note("begin", c); }
  void onContactEnd(const eng::Contact& c) override { note("end", c); }
  void onTriggerEnter(const eng::Contact& c) override { note("enter", c); }
  void onTriggerExit(const eng::Contact& c) override { note("exit", c); }

 private:
  void note(const char* kind, const eng::Contact& c) {
    // The name is copied now because the other object may be removed later. An end or exit caused
    // by a removal arrives with no object left to ask.
    log.push_back({kind, c.other ? c.other->name() : "(gone)", c});
  }
};

// Walks as the game's characters do: velocity x set every frame, y kept.
struct Walker : eng::Component {
  float speed = 0;

 protected:
  void onFrame() override {
    // Needs a Body on the same object. Passing y through unchanged leaves falling, jumping and
    // landing to the physics.
    auto* b = object().get<eng::Body>();
    b->setVelocity({speed, b->velocity().y});
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The layer table has to be in the folder before a world is made with that folder as its asset
    // root.
    assets.write("layers.json", kLayers);
    world = std::make_unique<eng::World>(eng::WorldOptions{.assetRoot = assets.root(), .headless = true},
                                         std::make_unique<eng::Registry>());
    // Registered by name so that scene files can ask for "Body" and the colliders; the test that
    // loads a scene depends on it.
    eng::registerPhysicsComponents(world->registry());
    physics = &world->addSystem(eng::makePhysics(*world));
  }

  int layer(const char* name) const { return world->layers().require(name); }

  // An object built while hidden, so its components start with their fields set, as
  // objects from data do.
  eng::Object& make(const std::string& name, Vec2 at, const std::function<void(eng::Object&)>& build,
                    eng::Object* parent = nullptr) {
    eng::Object& o = world->createObject(name, parent);
    // Hidden before the components are added, so that build can still write plain fields such as
    // isTrigger or freezeRotation. Showing the object at the end is what starts them, with the
    // position already in place.
    o.setActive(false);
    o.setLocalPosition({at.x, at.y, 0});
    build(o);
    o.setActive(true);
    return o;
  }

  // There is no Body here, so the collider stands still as part of the fixed world. At a height of
  // 1 and y = 0 its top is at 0.5, from which most resting heights below are worked out.
  eng::Object& platform(Vec2 at, Vec2 size, const std::string& name = "Platform") {
    return make(name, at, [&](eng::Object& o) {
      o.setLayer(layer("Platform"));
      o.add<eng::BoxCollider>().size = size;
    });
  }

  // The optional setup sees the body before it starts. The collider keeps its default size of 1 x
  // 1, so on a standard platform the box rests with its centre at 0.5 + 0.5 = 1.
  eng::Object& box(const std::string& name, Vec2 at, const std::function<void(eng::Body&)>& setup = {}) {
    return make(name, at, [&](eng::Object& o) {
      auto& b = o.add<eng::Body>();
      if (setup) setup(b);
      o.add<eng::BoxCollider>();
    });
  }

  // Dereferenced without a check: the object must have the component.
  static eng::Body& body(eng::Object& o) { return *o.get<eng::Body>(); }
  // Asked for by the base type, so box and circle colliders are both found.
  static eng::Collider& collider(eng::Object& o) { return *o.get<eng::Collider>(); }

  // Tests that count steps pass the fixed step as dt, so that one frame runs one step; the others
  // just let time go by.
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) world->frame(dt);
  }

  // The collider's shape in world space, as Box2D holds it.
  b2AABB bounds(const eng::Collider& c) {
    // Searches all fixtures of all bodies for the one whose user data is this collider's address,
    // so it works whichever object's body carries the shape.
    for (b2Body* b = physics->box2d().GetBodyList(); b; b = b->GetNext())
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (f->GetUserData().pointer == reinterpret_cast<uintptr_t>(&c)) {
          b2AABB box;
          f->GetShape()->ComputeAABB(&box, b->GetTransform(), 0);
          // Polygons carry a skin of b2_polygonRadius; measure the box itself.
          float skin = f->GetShape()->GetType() == b2Shape::e_polygon ? b2_polygonRadius : 0.0f;
          box.lowerBound += b2Vec2(skin, skin);
          box.upperBound -= b2Vec2(skin, skin);
          return box;
        }
    // Not fatal: the test goes on with a default box, and the comparisons after it may fail as
    // well.
    ADD_FAILURE() << "the collider has no shape";
    return {};
  }

  // Declared before the world, so the folder is destroyed after it and outlives everything that
  // may read from it.
  testing_support::TempAssets assets;
  std::unique_ptr<eng::World> world;
  // Points to the system the world holds; it must not be used once the world is gone.
  eng::PhysicsWorld* physics = nullptr;
};

// --- resting on ground ---------------------------------------------------------------------

struct RestCase {
  const char* name;
  bool circle;
  bool freezeRotation;
  // Given to Walker, which also runs at 0 and then keeps the body from drifting sideways.
  float walkSpeed;
  bool jump;
};

class RestingTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestingTest, VerticalVelocityIsExactlyZeroEveryFrameOnGround) {
  const RestCase& p = GetParam();
  // 80 wide, so the hero never reaches an edge: from x = -12 at speed 3, the 280 frames of the
  // longest case take it about 14 units, to x = 2.
  platform({0, 0}, {80, 1});
  eng::Object& hero = make("Hero", {-12, 2}, [&](eng::Object& o) {
    o.add<eng::Body>().freezeRotation = p.freezeRotation;
    if (p.circle) {
      o.add<eng::CircleCollider>();
    } else {
      o.add<eng::BoxCollider>();
    }
    o.add<Walker>().speed = p.walkSpeed;
  });
  frames(60);  // lands and settles
  if (p.jump) {
    body(hero).setVelocity({p.walkSpeed, 5.5f});
    // Shows that the jump left the ground; without it a body that ignored the new velocity would
    // pass as resting.
    bool flew = false;
    for (int i = 0; i < 100; ++i) {
      world->frame(kFrame);
      flew = flew || body(hero).velocity().y != 0.0f;
    }
    EXPECT_TRUE(flew);
  }
  for (int i = 0; i < 120; ++i) {
    world->frame(kFrame);
    // Compared exactly on purpose, since even a tiny residue of the solver would count as moving.
    // Fatal, so the first bad frame is named instead of a run of them.
    ASSERT_EQ(body(hero).velocity().y, 0.0f) << "frame " << i << " of resting";
  }
  // Platform top at 0.5 plus half a body; the margin allows for the small overlap or gap the
  // solver leaves.
  EXPECT_NEAR(hero.position().y, 1.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, RestingTest,
                         ::testing::Values(RestCase{"TurningBox", false, false, 0, false},
                                           RestCase{"TurningBoxWalking", false, false, 3, false},
                                           RestCase{"UprightBoxWalking", false, true, 3, false},
                                           RestCase{"TurningBoxAfterJump", false, false, 0, true},
                                           RestCase{"UprightBoxWalkingAfterJump", false, true, 3, true},
                                           RestCase{"RollingCircle", true, false, 2, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, KnockedBodyComesToRest) {
  platform({0, 0}, {80, 1});
  eng::Object& enemy = box("Rotating", {0, 1.1f});
  frames(30);
  // With a mass of 1 this is a speed of the square root of 29, about 5.39, hence the limit of 5
  // below.
  body(enemy).addImpulse({2, 5});
  EXPECT_GT(body(enemy).velocity().length(), 5.0f) << "an impulse changes the velocity at once";
  // -1 means not at rest yet; the loop ends at the first frame slower than 0.1. The top of the
  // flight is not mistaken for rest, because the sideways speed is still there.
  int restFrame = -1;
  for (int i = 0; i < 600 && restFrame < 0; ++i) {
    world->frame(kFrame);
    if (body(enemy).velocity().length() < 0.1f) restFrame = i;
  }
  EXPECT_GT(restFrame, 30) << "it flew before it landed";
  EXPECT_GE(restFrame, 0) << "it never came to rest";
  // The sideways part of the impulse has to show in where it ends up.
  EXPECT_GT(enemy.position().x, 0.5f);
}

// --- events --------------------------------------------------------------------------------

TEST_F(PhysicsTest, TriggerEnterAndExitReachBothObjectsWithTheOtherSide) {
  eng::Object& area = make("Area", {0, 0}, [](eng::Object& o) {
    o.setTag("Zone");
    auto& c = o.add<eng::BoxCollider>();
    c.size = {4, 1};
    c.isTrigger = true;
    o.add<Recorder>();
  });
  // The recorder is added after the object is shown but before the first frame, so it misses
  // nothing. The area has no body, and the faller drops right through: it is clear once its centre
  // passes y = -1.
  eng::Object& faller = box("Faller", {0, 3});
  faller.setTag("Hero");
  faller.add<Recorder>();
  frames(90);

  auto& areaLog = area.get<Recorder>()->log;
  auto& fallerLog = faller.get<Recorder>()->log;
  // Exactly two entries: one enter and one exit, and no contact events from a trigger.
  ASSERT_EQ(areaLog.size(), 2u);
  EXPECT_EQ(areaLog[0].kind, "enter");
  EXPECT_EQ(areaLog[0].other, "Faller");
  EXPECT_EQ(areaLog[0].contact.otherTag, "Hero");
  // Own and other are seen from the receiver, so the two logs hold the same pair swapped.
  EXPECT_EQ(areaLog[0].contact.ownCollider.get(), &collider(area));
  EXPECT_EQ(areaLog[0].contact.otherCollider.get(), &collider(faller));
  EXPECT_EQ(areaLog[1].kind, "exit");
  EXPECT_EQ(areaLog[1].other, "Faller");
  ASSERT_EQ(fallerLog.size(), 2u);
  EXPECT_EQ(fallerLog[0].kind, "enter");
  EXPECT_EQ(fallerLog[0].other, "Area");
  EXPECT_EQ(fallerLog[0].contact.otherTag, "Zone");
  EXPECT_EQ(fallerLog[1].kind, "exit");
}

TEST_F(PhysicsTest, ContactBeginAndEndReachBothObjects) {
  eng::Object& ground = platform({0, 0}, {10, 1});
  ground.add<Recorder>();
  eng::Object& faller = box("Faller", {0, 2});
  faller.add<Recorder>();
  frames(60);

  const Recorder& g = *ground.get<Recorder>();
  const Recorder& f = *faller.get<Recorder>();
  // Settling must not break the contact and begin it again.
  ASSERT_EQ(g.count("begin"), 1);
  ASSERT_EQ(f.count("begin"), 1);
  EXPECT_EQ(g.first("begin")->other, "Faller");
  EXPECT_EQ(f.first("begin")->other, "Platform");
  EXPECT_EQ(f.first("begin")->contact.otherLayer, layer("Platform"));
  // Normals point from the receiving object towards the other one.
  EXPECT_LT(f.first("begin")->contact.normal.y, -0.99f);
  EXPECT_GT(g.first("begin")->contact.normal.y, 0.99f);
  // The touching point lies on the platform's top, y = 0.5.
  EXPECT_NEAR(f.first("begin")->contact.point.y, 0.5f, 0.05f);
  // The other body's velocity as the contact was found: still falling, not yet stopped.
  EXPECT_LT(g.first("begin")->contact.otherVelocity.y, -2);
  EXPECT_EQ(f.first("begin")->contact.otherVelocity, (Vec2{0, 0}));

  // Lifted clear of the platform. Three frames are 0.05 s, enough for a step to notice the parting
  // but not for the box to land again.
  faller.setPosition(Vec2{0, 5});
  frames(3);
  EXPECT_EQ(g.count("end"), 1);
  EXPECT_EQ(f.count("end"), 1);
  EXPECT_EQ(f.count("begin"), 1);
}

TEST_F(PhysicsTest, ContactsOfAChildColliderReachItsObjectAndTheBodysObject) {
  platform({0, 0}, {10, 1});
  eng::Object& parent = box("Parent", {0, 4});
  // With the parent's own collider off, the child's shape is the only thing that can hold the body
  // up.
  parent.get<eng::Collider>()->setEnabled(false);
  parent.add<Recorder>();
  eng::Object& feet = make("Feet", {0, -1}, [](eng::Object& o) {
    o.add<eng::BoxCollider>();
    o.add<Recorder>();
  }, &parent);
  frames(90);

  // The top at 0.5, half the child's box and the child's offset of 1 add up to 2.
  EXPECT_NEAR(parent.position().y, 2.0f, 0.02f) << "the child's shape carries the parent's body";
  EXPECT_EQ(body(parent).velocity().y, 0.0f);
  for (eng::Object* o : {&parent, &feet}) {
    const Recorder::Entry* begin = o->get<Recorder>()->first("begin");
    ASSERT_NE(begin, nullptr) << o->name();
    EXPECT_EQ(begin->other, "Platform");
    // Both objects hear the event, and both are told that the touching collider is the child's.
    EXPECT_EQ(begin->contact.ownCollider.get(), &collider(feet));
  }
}

TEST_F(PhysicsTest, ABodyOnAChildObjectMovesItInWorldSpace) {
  platform({0, 0}, {20, 1});
  // Doubled in size and turned half round the y axis, which mirrors x. A child at local (1, 2)
  // stands at 5 - 2 = 3 across and 4 up; one at (-1, 4) stands at 7 across and 8 up.
  eng::Object& holder = make("Holder", {5, 0}, [](eng::Object& o) {
    o.setLocalScale({2, 2, 1});
    o.setLocalRotation({0, 180, 0});
  });
  // The body starts at the unparented place first. With false the local position is kept, so the
  // object jumps in world space and its body has to follow.
  eng::Object& falling = box("Falling", {1, 2}, {});
  falling.setParent(&holder, false);
  eng::Object& turning = box("Turning", {-1, 4}, [](eng::Body& b) {
    b.gravityScale = 0;
    b.angularDamping = 0;
  });
  turning.setParent(&holder, false);
  // Moved under the mirrored, scaled parent: the bodies follow their objects there.
  ASSERT_NEAR(falling.position().x, 3.0f, 1e-4f);
  body(turning).setAngularVelocity(90);
  // Whole fixed steps, so the angle can be worked out: 60 x 0.02 s = 1.2 s, which at 90 degrees a
  // second is 108.
  frames(60, eng::Time::kFixedStep);

  EXPECT_NEAR(falling.position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(falling.position().y, 1.5f, 0.02f) << "a 2 x 2 box resting on the platform";
  EXPECT_NEAR(body(falling).position().y, falling.position().y, 1e-4f);
  EXPECT_NEAR(body(turning).rotation(), 108.0f, 1e-2f);
  // Stated in world space: the mirrored parent must not turn the sign of the angle round.
  EXPECT_NEAR(turning.worldAngle(), 108.0f, 1e-2f);
  EXPECT_NEAR(turning.position().x, 7.0f, 1e-4f);
}

// --- what meets what -----------------------------------------------------------------------

struct LayerCase {
  const char* layer;
  bool lands;
};

class LayerTableTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerTableTest, DecidesWhetherABoxLandsOrFallsThrough) {
  platform({0, 0}, {10, 1});
  eng::Object& b = box("Box", {0, 2});
  // Set after the box was shown, so its collider has to take up the new layer before it lands.
  b.setLayer(layer(GetParam().layer));
  frames(60);
  if (GetParam().lands) {
    EXPECT_NEAR(b.position().y, 1.0f, 0.02f);
  } else {
    EXPECT_LT(b.position().y, -1.0f);
  }
}

// The platform is on the Platform layer. Default lists it and lands, though Platform lists nothing
// itself, so an entry on one side is enough. Platform against Platform is in no list and falls
// through.
INSTANTIATE_TEST_SUITE_P(Layers, LayerTableTest,
                         ::testing::Values(LayerCase{"Default", true}, LayerCase{"Ghost", false},
                                           LayerCase{"Platform", false}),
                         [](const auto& p) { return std::string(p.param.layer); });

TEST_F(PhysicsTest, ALayerChangeTakesEffectAtTheNextStep) {
  platform({0, 0}, {10, 1});
  eng::Object& resting = box("Resting", {-3, 1.01f});
  resting.add<Recorder>();
  // Overlapping the platform's top, held in place, on a layer that meets nothing.
  eng::Object& sunk = box("Sunk", {3, 0.8f}, [](eng::Body& b) { b.gravityScale = 0; });
  sunk.setLayer(layer("Ghost"));
  sunk.add<Recorder>();
  frames(30);
  ASSERT_EQ(resting.get<Recorder>()->count("begin"), 1);
  ASSERT_EQ(sunk.get<Recorder>()->count("begin"), 0);

  resting.setLayer(layer("Ghost"));
  sunk.setLayer(layer("Default"));
  // A single step has to do both: end the old contact and let that box start to fall, and begin
  // the new one and push that box up.
  world->frame(eng::Time::kFixedStep);
  EXPECT_EQ(resting.get<Recorder>()->count("end"), 1);
  EXPECT_LT(body(resting).velocity().y, 0.0f);
  EXPECT_EQ(sunk.get<Recorder>()->count("begin"), 1);
  EXPECT_GT(sunk.position().y, 0.8f) << "pushed out of the platform";
}

TEST_F(PhysicsTest, IgnoredPairsPassThroughOthersStillMeet) {
  eng::Object& ground = platform({0, 0}, {10, 1});
  eng::Object& ghost = box("Ignored", {-2, 2});
  eng::Object& lander = box("Lander", {2, 2});
  lander.add<Recorder>();
  physics->ignore(collider(ghost), collider(ground), true);
  // Asked the other way round, as the pair has no order.
  EXPECT_TRUE(physics->ignored(collider(ground), collider(ghost)));
  frames(60);
  EXPECT_LT(ghost.position().y, -1.0f);
  EXPECT_NEAR(lander.position().y, 1.0f, 0.02f);

  // The lander is already resting here, so this covers a contact that exists, where the first call
  // covered one that never began.
  physics->ignore(collider(lander), collider(ground), true);
  world->frame(eng::Time::kFixedStep);
  EXPECT_EQ(lander.get<Recorder>()->count("end"), 1) << "a touching pair separates at once";
  frames(60);
  EXPECT_LT(lander.position().y, -1.0f);

  physics->ignore(collider(lander), collider(ground), false);
  EXPECT_FALSE(physics->ignored(collider(lander), collider(ground)));
}

// --- handlers that change the world --------------------------------------------------------

enum class Harm { Destroy, DisableCollider };

// Removes or disarms whatever touches its object, before later handlers run.
struct Harmful : eng::Component {
  Harm harm = Harm::Destroy;

 protected:
  void onContactBegin(const eng::Contact& c) override {
    // The reference is empty when the other object has already been removed, so there is nothing
    // left to harm.
    eng::Object* o = c.other.get();
    if (!o) return;
    if (harm == Harm::Destroy) {
      o->destroy();
    } else if (auto* col = o->get<eng::Collider>()) {
      col->setEnabled(false);
    }
  }
};

class HarmfulHandlerTest : public PhysicsTest, public ::testing::WithParamInterface<Harm> {};

TEST_P(HarmfulHandlerTest, LaterHandlersAndLaterStepsStaySafe) {
  eng::Object& ground = platform({0, 0}, {20, 1});
  // Added before the recorder so that it runs first; the recorder then has to hear of a box that
  // has just been destroyed or disarmed.
  ground.add<Harmful>().harm = GetParam();
  ground.add<Recorder>();
  std::vector<eng::Object*> boxes;
  for (int i = 0; i < 3; ++i) {
    boxes.push_back(&box("Box", {-4.0f + 4.0f * i, 1.2f}));
    boxes.back()->setTag("Crate");
    boxes.back()->add<Recorder>();
  }
  // Made while the boxes still exist. The plain pointers dangle once a box is destroyed, whereas
  // these references turn empty, so only they are used after the frames.
  std::vector<eng::Ref<eng::Object>> refs(boxes.begin(), boxes.end());
  frames(60);

  const Recorder& g = *ground.get<Recorder>();
  EXPECT_EQ(g.count("begin"), 3) << "every landing reached the later handler too";
  // An end follows for each begin, even though the box or its collider went away and did not move
  // off.
  EXPECT_EQ(g.count("end"), 3);
  for (auto& e : g.log) {
    if (e.kind == "end") {
      // The tag travels in the contact, so it can be read when the object cannot.
      EXPECT_EQ(e.contact.otherTag, "Crate");
    }
  }
  if (GetParam() == Harm::Destroy) {
    for (auto& r : refs) EXPECT_FALSE(r);
    EXPECT_EQ(physics->bodyCount(), 1u) << "only the platform's static body is left";
    for (auto& e : g.log) {
      if (e.kind == "end") {
        EXPECT_EQ(e.other, "(gone)");
      }
    }
  } else {
    // Only disarmed boxes reach this branch, so the references still lead to objects.
    for (auto& r : refs) EXPECT_LT(r->position().y, -1.0f) << "fell through once disarmed";
  }
}

INSTANTIATE_TEST_SUITE_P(Harms, HarmfulHandlerTest, ::testing::Values(Harm::Destroy, Harm::DisableCollider),
                         [](const auto& p) { return std::string(p.param == Harm::Destroy ? "Destroy" : "DisableCollider"); });

enum class Removal { Destroy, Hide, DisableCollider, DisableBody };

std::string removalName(Removal r) {
  switch (r) {
    case Removal::Destroy: return "Destroy";
    case Removal::Hide: return "Hide";
    case Removal::DisableCollider: return "DisableCollider";
    // DisableBody shares the default so that every path returns a name.
    default: return "DisableBody";
  }
}

class TriggerExitTest : public PhysicsTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(TriggerExitTest, TheTriggerHearsTheExitWhenTheOtherGoes) {
  eng::Object& area = make("Area", {0, 0}, [](eng::Object& o) {
    auto& c = o.add<eng::BoxCollider>();
    c.size = {4, 4};
    c.isTrigger = true;
    o.add<Recorder>();
  });
  // Without gravity it floats in the middle of the trigger, so the removal is the only thing that
  // can cause an exit.
  eng::Object& visitor = box("Visitor", {0, 0}, [](eng::Body& b) { b.gravityScale = 0; });
  visitor.setTag("Bubble");
  frames(5);
  // The recorder sits on the area, which is not removed, so the reference stays good whatever
  // happens to the visitor.
  const Recorder& log = *area.get<Recorder>();
  ASSERT_EQ(log.count("enter"), 1);

  switch (GetParam()) {
    case Removal::Destroy: visitor.destroy(); break;
    case Removal::Hide: visitor.setActive(false); break;
    case Removal::DisableCollider: collider(visitor).setEnabled(false); break;
    case Removal::DisableBody: body(visitor).setEnabled(false); break;
  }
  frames(3);
  ASSERT_EQ(log.count("exit"), 1);
  EXPECT_EQ(log.first("exit")->contact.otherTag, "Bubble");
  // Hidden or disabled objects still exist and are named; only a destroyed one comes through as
  // gone.
  EXPECT_EQ(log.first("exit")->other, GetParam() == Removal::Destroy ? "(gone)" : "Visitor");
}

INSTANTIATE_TEST_SUITE_P(Removals, TriggerExitTest,
                         ::testing::Values(Removal::Destroy, Removal::Hide, Removal::DisableCollider,
                                           Removal::DisableBody),
                         [](const auto& p) { return removalName(p.param); });

// An area beside a floating body, riding on it: it goes where the body goes without a
// shape of its own, hears moving bodies enter (not the fixed ground), its events stay its
// own, and it waits shapeless while the body is hidden.
TEST_F(PhysicsTest, AnAreaRidingOnABodyBesideItMovesWithItAndHearsOnlyMovingBodies) {
  platform({0, -4}, {20, 1}, "Ground");
  eng::Object& root = world->createObject("Bubble");
  eng::Object& floater = make("Body", {0, -3}, [](eng::Object& o) {
    auto& b = o.add<eng::Body>();
    // A negative scale makes it rise. It starts with its lower edge at -3.5, right on the ground's
    // top, so the area round it overlaps the ground at once.
    b.gravityScale = -0.2f;
    b.freezeRotation = true;
    o.add<eng::CircleCollider>().radius = 0.5f;
    o.add<Recorder>();
  }, &root);
  eng::Object& area = make("Area", {0, 0}, [](eng::Object& o) {
    auto& c = o.add<eng::CircleCollider>();
    c.radius = 1.5f;
    c.isTrigger = true;
    o.add<Recorder>();
  }, &root);
  // From here the area takes its place from the floater, although the two are siblings under the
  // root and not parent and child.
  collider(area).rideOn(floater);
  box("Faller", {1.2f, 1});
  frames(60);

  EXPECT_GT(floater.position().y, -3.0f) << "it rises";
  // Compared exactly: the area gets the body's position itself, not one worked out apart from it.
  EXPECT_EQ(area.position().xy(), floater.position().xy()) << "the area stands where the body is";
  b2AABB shape = bounds(collider(area));
  EXPECT_NEAR((shape.lowerBound.y + shape.upperBound.y) / 2, floater.position().y, 1e-4f);
  EXPECT_EQ(physics->bodyCount(), 3u) << "ground, the floater and the faller: no body of the area's own";
  const Recorder& areaLog = *area.get<Recorder>();
  ASSERT_NE(areaLog.first("enter"), nullptr);
  EXPECT_EQ(areaLog.first("enter")->other, "Faller");
  for (auto& e : areaLog.log) EXPECT_NE(e.other, "Ground") << "the ground was inside it from the start";
  for (auto& e : floater.get<Recorder>()->log) EXPECT_NE(e.kind, "enter") << "the body does not hear its area";

  // Hiding the root hides the floater and the area together, so both must come back and find each
  // other again, in whatever order they start.
  root.setActive(false);
  frames(1);
  root.setActive(true);
  frames(2);
  EXPECT_NEAR((bounds(collider(area)).lowerBound.y + bounds(collider(area)).upperBound.y) / 2,
              floater.position().y, 1e-4f) << "back on the body when it runs again";
}

TEST_F(PhysicsTest, ABodyHiddenAndShownAgainRejoinsWithItsColliders) {
  platform({0, 0}, {10, 1});
  eng::Object& b = box("Box", {0, 3});
  // Hidden after it had started, so the body has to leave the simulation and later rejoin it.
  b.setActive(false);
  frames(30);
  EXPECT_FLOAT_EQ(b.position().y, 3.0f) << "a hidden body does not fall";
  b.setActive(true);
  frames(90);
  EXPECT_NEAR(b.position().y, 1.0f, 0.02f);
}

TEST_F(PhysicsTest, SleepingBodiesWakeWhenTheirSupportGoesOrATriggerMovesOntoThem) {
  eng::Object& ground = platform({0, 0}, {4, 1});
  eng::Object& sleeper = box("Sleeper", {0, 1.01f});
  // Parked ten units away, clear of the sleeper, until it is moved.
  eng::Object& area = make("Area", {10, 0}, [](eng::Object& o) {
    auto& c = o.add<eng::BoxCollider>();
    c.size = {3, 3};
    c.isTrigger = true;
    o.add<Recorder>();
  });
  // Two seconds, well over the half second of stillness after which Box2D lets a body sleep.
  frames(120);
  ASSERT_FALSE(body(sleeper).isAwake());

  // Box2D makes no new contacts between a sleeping body and a fixed shape, so the move has to wake
  // the sleeper for the enter to be heard.
  area.setPosition(Vec2{0, 1});
  frames(2);
  EXPECT_EQ(area.get<Recorder>()->count("enter"), 1);

  // Time to fall asleep again, so that the second half also starts from a sleeping body.
  frames(120);
  ASSERT_FALSE(body(sleeper).isAwake());
  ground.setActive(false);
  frames(30);
  // It rested at 1, so anything below 0.5 means that it really fell.
  EXPECT_LT(sleeper.position().y, 0.5f) << "fell once the platform was gone";
}

// --- time ----------------------------------------------------------------------------------

TEST_F(PhysicsTest, TimeScaleZeroStopsPhysicsWhileFramesGoOn) {
  eng::Object& b = box("Falling", {0, 10});
  frames(10);
  world->time.timeScale = 0;
  // Taken after the scale is set to 0; both values must then stay exactly the same, the speed
  // included, so that the fall goes on where it stopped.
  eng::Vec3 held = b.position();
  Vec2 speed = body(b).velocity();
  uint64_t frame0 = world->time.frameCount;
  frames(60);
  EXPECT_EQ(b.position(), held);
  EXPECT_EQ(body(b).velocity(), speed);
  EXPECT_EQ(world->time.frameCount, frame0 + 60);
  world->time.timeScale = 1;
  frames(5);
  EXPECT_LT(b.position().y, held.y);
}

TEST_F(PhysicsTest, DrawnBetweenTheLastTwoSteps) {
  eng::Object& smooth = box("Smooth", {0, 10});
  eng::Object& plain = box("Plain", {5, 10}, [](eng::Body& b) { b.interpolate = false; });
  // Whole steps leave nothing over, so the next frame's remainder is known.
  frames(10, eng::Time::kFixedStep);
  float before = smooth.position().y;
  world->frame(1.5f * eng::Time::kFixedStep);  // one step, half a step left over
  float after = smooth.position().y;
  ASSERT_LT(after, before);
  // With half a step left over, the drawing stands halfway between the last two positions. The
  // body with interpolation off is drawn where it is.
  EXPECT_NEAR(smooth.drawPosition().y, (before + after) / 2, 1e-5f);
  EXPECT_EQ(plain.drawPosition(), plain.position().xy());
}

// --- body settings -------------------------------------------------------------------------

TEST_F(PhysicsTest, KinematicBodiesMoveByVelocityAndIgnoreGravity) {
  eng::Object& lift = box("Lift", {0, 1}, [](eng::Body& b) { b.bodyType = eng::BodyType::Kinematic; });
  body(lift).setVelocity({2, 0});
  frames(50, eng::Time::kFixedStep);
  // 50 steps of 0.02 s are one second, so a speed of 2 covers 2 units.
  EXPECT_NEAR(lift.position().x, 2.0f, 1e-4f);
  EXPECT_EQ(lift.position().y, 1.0f);

  eng::Object& box2 = box("Switched", {0, 5});
  // The same after the body has started: it has to hang still while kinematic and fall once it is
  // switched back.
  body(box2).setKinematic(true);
  body(box2).setVelocity({0, 0});
  frames(30);
  EXPECT_EQ(box2.position().y, 5.0f);
  body(box2).setKinematic(false);
  frames(30);
  EXPECT_LT(box2.position().y, 5.0f);
}

struct FreezeCase {
  const char* name;
  bool x, y;
  // Freeze after some free movement instead of from the start.
  bool atRunTime;
};

class FreezeTest : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, FrozenCoordinatesStayWhatTheyWere) {
  const FreezeCase& p = GetParam();
  // The parameter hides the helper of the same name, so inside this function body is the component
  // itself.
  eng::Object& b = box("Frozen", {1, 2}, [&](eng::Body& body) {
    body.freezeX = p.x && !p.atRunTime;
    body.freezeY = p.y && !p.atRunTime;
  });
  body(b).setVelocity({3, 3});
  frames(6);
  if (p.atRunTime) {
    // A projectile sticking: frozen wherever it is now.
    body(b).setFreezeX(p.x);
    body(b).setFreezeY(p.y);
  }
  // Read after the run-time freeze, so the coordinate to keep is wherever the body happened to be.
  Vec2 at = b.position().xy();
  for (int i = 0; i < 60; ++i) {
    world->frame(kFrame);
    // Pushes along both axes every frame, so a frozen axis is held against a force and not merely
    // left alone.
    body(b).addImpulse({0.5f, 0.5f});
    if (p.x) {
      ASSERT_EQ(b.position().x, at.x) << "frame " << i;
    }
    if (p.y) {
      ASSERT_EQ(b.position().y, at.y) << "frame " << i;
    }
  }
  if (p.x) {
    EXPECT_EQ(body(b).velocity().x, 0.0f);
  } else {
    // The axis that is free must still move, or a body frozen altogether would pass.
    EXPECT_NE(b.position().x, at.x);
  }
  if (!p.y) {
    EXPECT_NE(b.position().y, at.y);
  }
}

INSTANTIATE_TEST_SUITE_P(Axes, FreezeTest,
                         ::testing::Values(FreezeCase{"X", true, false, false}, FreezeCase{"Y", false, true, false},
                                           FreezeCase{"Both", true, true, false},
                                           FreezeCase{"BothAtRunTime", true, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

struct GravityCase {
  const char* name;
  float scale;
  int direction;  // -1 falls, 0 floats, +1 rises
};

class GravityScaleTest : public PhysicsTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravityScaleTest, ScalesTheFall) {
  eng::Object& b = box("Bubble", {0, 0}, [&](eng::Body& body) { body.gravityScale = GetParam().scale; });
  frames(60);
  float y = b.position().y;
  switch (GetParam().direction) {
    // Exactly 0, as no force at all should act at scale 0.
    case 0: EXPECT_EQ(y, 0.0f); break;
    case 1: EXPECT_GT(y, 0.0f); break;
    default: EXPECT_LT(y, -1.0f); break;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, GravityScaleTest,
                         ::testing::Values(GravityCase{"Zero", 0, 0}, GravityCase{"Rising", -0.05f, 1},
                                           GravityCase{"Normal", 1, -1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, GravityScaleSetAtRunTimeKeepsTheVelocity) {
  eng::Object& b = box("Bubble", {0, 0}, [](eng::Body& body) { body.gravityScale = -0.05f; });
  frames(30);
  Vec2 v = body(b).velocity();
  ASSERT_GT(v.y, 0.0f);
  body(b).setGravityScale(0);
  frames(30);
  // Scale 0 takes away the acceleration, not the speed already gained, so the bubble goes on
  // rising evenly.
  EXPECT_FLOAT_EQ(body(b).velocity().y, v.y);
}

struct MassCase {
  const char* name;
  float mass;
  bool autoMass;
  Vec2 size;
  float expectedSpeed;  // after an impulse of 4 upwards
};

class MassTest : public PhysicsTest, public ::testing::WithParamInterface<MassCase> {};

TEST_P(MassTest, AnImpulseChangesTheVelocityByImpulseOverMass) {
  const MassCase& p = GetParam();
  eng::Object& o = make("Coin", {0, 0}, [&](eng::Object& obj) {
    auto& b = obj.add<eng::Body>();
    b.mass = p.mass;
    b.autoMass = p.autoMass;
    obj.add<eng::BoxCollider>().size = p.size;
  });
  // The speed is read with no frame in between, so gravity has no part in it.
  body(o).addImpulse({0, 4});
  EXPECT_NEAR(body(o).velocity().y, p.expectedSpeed, 1e-4f);
}

// 4 / 0.5 = 8. A set mass of 2 gives 2 whatever the 3 x 3 size. With autoMass the area of 2 x 1
// gives a mass of 2 and the 9 is ignored; it would have given about 0.44.
INSTANTIATE_TEST_SUITE_P(Masses, MassTest,
                         ::testing::Values(MassCase{"Light", 0.5f, false, {1, 1}, 8},
                                           MassCase{"SetMassIgnoresSize", 2, false, {3, 3}, 2},
                                           MassCase{"AutoMassFromArea", 9, true, {2, 1}, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- shapes --------------------------------------------------------------------------------

struct ShapeCase {
  const char* name;
  Vec2 scale;
  bool mirrored;
  bool onChild;  // the collider on a child at local (1, 0) of the body's object
  // Expected in world space, with the body's object at x = 10.
  float centerX, halfWidth;
};

class ShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, FollowsScaleMirrorAndPlacementOnTheBody) {
  const ShapeCase& p = GetParam();
  eng::Object& root = make("Body", {10, 0}, [&](eng::Object& o) {
    o.setLocalScale({p.scale.x, p.scale.y, 1});
    o.setLocalRotation({0, p.mirrored ? 180.0f : 0.0f, 0});
    o.add<eng::Body>().gravityScale = 0;
    if (!p.onChild) {
      auto& c = o.add<eng::BoxCollider>();
      c.size = {1, 2};
      c.offset = {0.5f, 0};
    }
  });
  eng::Object* holder = &root;
  if (p.onChild) {
    // The child is made when the parent is already running, so its shape joins a body that exists.
    holder = &make("Part", {1, 0}, [](eng::Object& o) {
      auto& c = o.add<eng::BoxCollider>();
      c.size = {1, 2};
      c.offset = {0.5f, 0};
    }, &root);
  }
  // No frame has run: the shapes must be right as soon as the objects are shown.
  b2AABB box = bounds(collider(*holder));
  EXPECT_NEAR((box.lowerBound.x + box.upperBound.x) / 2, p.centerX, 1e-4f);
  EXPECT_NEAR((box.upperBound.x - box.lowerBound.x) / 2, p.halfWidth, 1e-4f);
  // The collider is 2 high, so half its height equals the y scale.
  EXPECT_NEAR((box.upperBound.y - box.lowerBound.y) / 2, p.scale.y, 1e-4f);
}

// Scaled: 10 + 2 x 0.5 = 11. Mirrored: 10 - 0.5 = 9.5. On a child: 10 + 1 + 0.5 = 11.5. On a child
// of a mirrored, doubled body: 10 - 2 x 1.5 = 7, with a half width of 1.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest,
                         ::testing::Values(ShapeCase{"Plain", {1, 1}, false, false, 10.5f, 0.5f},
                                           ShapeCase{"Scaled", {2, 3}, false, false, 11, 1},
                                           ShapeCase{"Mirrored", {1, 1}, true, false, 9.5f, 0.5f},
                                           ShapeCase{"OnChild", {1, 1}, false, true, 11.5f, 0.5f},
                                           ShapeCase{"OnChildOfMirroredScaled", {2, 1}, true, true, 7, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, TurningRoundMovesTheShapeWithoutEndingItsContacts) {
  platform({0, 0}, {10, 1});
  eng::Object& walker = make("Walker", {0, 1.01f}, [](eng::Object& o) {
    o.add<eng::Body>().freezeRotation = true;
    o.add<eng::BoxCollider>().offset = {0.3f, 0};
    o.add<Recorder>();
  });
  frames(30);
  walker.setLocalRotation({0, 180, 0});
  frames(30);
  // The offset flips from 0.3 to -0.3, so the right edge moves from 0.8 to -0.3 + 0.5 = 0.2 beside
  // the object.
  EXPECT_NEAR(bounds(collider(walker)).upperBound.x, walker.position().x + 0.2f, 1e-3f);
  // The count covers both halves: the landing began one contact, and turning round neither ended
  // it nor began another.
  EXPECT_EQ(walker.get<Recorder>()->count("begin"), 1);
  EXPECT_EQ(walker.get<Recorder>()->count("end"), 0);
}

TEST_F(PhysicsTest, ColliderChangesAtRunTimeTakeEffect) {
  eng::Object& ground = platform({0, 0}, {10, 1});
  eng::Object& b = box("Box", {0, 2});
  b.add<Recorder>();
  frames(60);
  ASSERT_NEAR(b.position().y, 1.0f, 0.02f);

  collider(ground).isTrigger = true;  // written directly: picked up before the next step
  frames(30);
  const Recorder& log = *b.get<Recorder>();
  // Turning solid ground into a trigger ends the contact and enters the trigger, and the box then
  // sinks through.
  EXPECT_EQ(log.count("end"), 1);
  EXPECT_EQ(log.count("enter"), 1);
  EXPECT_LT(b.position().y, 0.0f);

  // The new shape reaches 50 up and down from 0, so the box stays inside and a resize must not
  // show up as an exit. The cast holds because platform() adds a BoxCollider.
  static_cast<eng::BoxCollider&>(collider(ground)).size = {10, 100};
  frames(2);
  EXPECT_EQ(log.count("exit"), 0) << "grown around the falling box";
}

TEST_F(PhysicsTest, GameCodeMovingAnObjectTeleportsItsBody) {
  platform({0, 0}, {10, 1});
  eng::Object& b = box("Box", {0, 1.01f});
  frames(30);
  b.setPosition(Vec2{20, 5});
  b.setLocalRotation({0, 0, 30});
  // One step is enough for the body to follow, and too short to fall further than the 0.1 allowed
  // below.
  world->frame(eng::Time::kFixedStep);
  EXPECT_NEAR(b.position().x, 20.0f, 1e-4f);
  EXPECT_NEAR(body(b).rotation(), 30.0f, 1e-3f);
  EXPECT_GT(b.position().y, 4.9f);
  frames(60);
  // The platform ends at x = 5, so at x = 20 the box goes on falling.
  EXPECT_LT(b.position().y, 0.0f) << "nothing below it there";
}

// --- data ----------------------------------------------------------------------------------

TEST_F(PhysicsTest, BodiesAndCollidersComeFromSceneData) {
  assets.write("scenes/Yard.json", R"({"objects": [
    {"name": "Ground", "layer": "Platform", "position": [0, 0, 0],
     "components": [{"type": "BoxCollider", "size": [10, 1]}]},
    {"name": "Lift", "position": [0, 3, 0],
     "components": [{"type": "Body", "bodyType": "kinematic", "freezeRotation": true},
                    {"type": "CircleCollider", "radius": 0.25, "isTrigger": true}]}
  ]})");
  // The scene's ground sits on the Platform layer by name, so the layer table is used here as
  // well.
  world->loadScene("Yard");
  eng::Object* lift = world->find("Lift");
  ASSERT_NE(lift, nullptr);
  EXPECT_TRUE(body(*lift).isKinematic());
  frames(30);
  // Kinematic, so it stays at exactly the height in the file.
  EXPECT_EQ(lift->position().y, 3.0f);
  b2AABB box = bounds(collider(*lift));
  // Twice the radius of 0.25; a circle has no skin to take off.
  EXPECT_NEAR(box.upperBound.x - box.lowerBound.x, 0.5f, 1e-4f);

  assets.write("scenes/Bad.json", R"({"objects": [
    {"name": "Odd", "components": [{"type": "Body", "bodyType": "floating"}]}]})");
  try {
    world->loadScene("Bad");
    FAIL() << "an unknown body type was accepted";
  } catch (const eng::DataError& e) {
    // The message has to quote the value that was refused, so that whoever wrote the scene can
    // find it.
    EXPECT_NE(std::string(e.what()).find("floating"), std::string::npos) << e.what();
  }
}

}  // namespace
