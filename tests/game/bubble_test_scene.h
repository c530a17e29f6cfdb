// A small level for the bubble and enemy tests: the level picture, a long ground, the
// saved game, and whatever objects a test adds, served as a scene from memory. The
// templates are the build's real ones.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "objects/enemy_parent_controller.h"
#include "objects/i_bubble_controller.h"
#include "platform/resources.h"
#include "support/game_world.h"

namespace bubble_test {

using nlohmann::json;

// Builds a scene as JSON in memory, registers it with the world as a scene source and loads it by
// name, so a test runs on real templates without a scene file. The free functions make JSON
// entries to hand to the constructor; after that, objects are added with spawn and time moves only
// when a test steps it. The accessors at the end fetch the controllers from an object's tree and
// expect that tree to have the shape written here.
constexpr const char* kSceneName = "BubbleTestScene";
constexpr float kGroundTop = -2.5f;
constexpr float kStandingY = kGroundTop + 0.73f;  // an ordinary walker's position on the ground
constexpr float kFrame = eng::HeadlessDriver::kFrameSeconds;

// The position is the centre of the box, so a floor has to be placed half its height below the
// surface wanted.
inline json box(const char* name, const char* layer, eng::Vec2 at, eng::Vec2 size, bool trigger = false) {
  return {{"name", name}, {"layer", layer}, {"position", {at.x, at.y}},
          {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y}}, {"isTrigger", trigger}}}}};
}

// Makes an entry for the scene's object list, created while the scene loads; spawn adds a template
// to a world already running.
inline json instance(const std::string& templatePath, eng::Vec2 at) {
  return {{"template", templatePath}, {"position", {at.x, at.y}}};
}

// An enemy tree written in the scene, for kinds whose templates live elsewhere: `kind`
// names the root (and so the bubble pictures) and its sprites; the bubble body carries
// `bubbleController`, the knocked-out child `rotatingController`.
inline json enemyTree(const std::string& kind, const std::string& bubbleController,
                      const std::string& rotatingController, eng::Vec2 at) {
  // The kind is also a folder name, so it must match one that holds the five pictures named below.
  std::string pictures = "Sprites/Characters/" + kind + "/";
  json feetBox = {{"type", "BoxCollider"}, {"size", {0.5, 0.86}}, {"offset", {0, -0.3}}};
  auto sprite = [&](const char* frame) { return json{{"type", "Sprite"}, {"picture", pictures + frame}}; };
  // One value copied into the Enemy, the bubble body and the Rotating child: each gets a physics
  // body of its own with the same settings.
  json body = {{"type", "Body"}, {"freezeRotation", true}};
  // Only the Enemy child starts active; Bubble, Rotating and Dead wait switched off until the
  // parent controller shows them. The child names are looked up as paths by the tests, so renaming
  // one breaks them. The trigger circle of 0.75 reaches beyond the solid one of 0.6, so it
  // overlaps a neighbour's body before the two bodies meet.
  return {{"name", kind}, {"tag", "EnemyParent"}, {"position", {at.x, at.y}},
          {"components", {{{"type", "EnemyParentController"}}}},
          {"children",
           {{{"name", "Enemy"}, {"layer", "Enemy"},
             {"components", {sprite("Idle_001"), body, feetBox, {{"type", "IEnemyController"}}}}},
            {{"name", "Bubble"}, {"active", false},
             {"children",
              {{{"name", "Top"}, {"tag", "EnemyBubble"}, {"layer", "BigBubbleTop"},
                {"components", {{{"type", "IBubbleTopController"}}}}},
               {{"name", "Body"}, {"tag", "EnemyBubble"}, {"layer", "BigBubble"},
                {"components",
                 {sprite("Bubbled_001"), body, {{"type", "CircleCollider"}, {"radius", 0.6}},
                  {{"type", bubbleController}}}}},
               {{"name", "Trigger"}, {"layer", "BigBubble"},
                {"components",
                 {{{"type", "CircleCollider"}, {"radius", 0.75}, {"isTrigger", true}},
                  {{"type", "IBubbleTriggerController"}}}}}}}},
            {{"name", "Rotating"}, {"active", false}, {"layer", "Void"},
             {"components", {sprite("KnockedOut_001"), body, feetBox, {{"type", rotatingController}}}}},
            {{"name", "Dead"}, {"active", false}, {"components", {sprite("Dead_001")}}}}}};
}

// Owns one game world and the scene document it is loaded from. The world is given a reference to
// that document, and the registered source captures this, so the object has to stay where it was
// built: copying is deleted for that reason.
class BubbleScene {
 public:
  // The seed goes to the game world; a test that depends on random rolls picks its own, the others
  // share 1.
  explicit BubbleScene(std::initializer_list<json> objects = {}, uint64_t seed = 1) : game(SUD_TEST_ASSETS, seed) {
    json all = json::array({
        {{"name", "ImgBackground"},
         {"components", {{{"type", "Sprite"}, {"picture", "Sprites/Backgrounds/World1/background"}}}}},
        {{"name", "GameData"}, {"components", {{{"type", "GameData"}}}}},
        box("Ground", "Platform", {0, kGroundTop - 0.5f}, {80, 1}),
    });
    // The test's objects follow the picture, GameData and the ground, so these three stand first
    // in the list.
    for (const json& o : objects) all.push_back(o);
    scene.file = std::string("scenes/") + kSceneName + ".json";
    scene.root = {{"objects", all}};
    // Has to happen before the load below: the first function claims the scene name, the second
    // hands out the document.
    game.world.sceneSources.push_back({[](eng::World&, const std::string& n) { return n == kSceneName; },
                                       [this](eng::World&, const std::string&) -> const eng::JsonDocument& {
                                         return scene;
                                       }});
    game.load(kSceneName);
  }

  // The shared variables a test changed do not reach the next test.
  ~BubbleScene() { testing_support::resetSharedState(); }
  BubbleScene(const BubbleScene&) = delete;
  BubbleScene& operator=(const BubbleScene&) = delete;

  eng::World& world() { return game.world; }
  void frames(int n) { game.driver.stepFrames(n); }
  void seconds(float s) { game.driver.stepSeconds(s); }
  bool runUntil(const std::function<bool()>& done, float maxSeconds) { return game.driver.runUntil(done, maxSeconds); }

  // The reference is good only while the object lives; a test that expects it to vanish should
  // keep an eng::Ref instead.
  eng::Object& spawn(const std::string& templatePath, eng::Vec3 at) { return world().instantiate(templatePath, at); }
  eng::Object& object(const std::string& name) {
    eng::Object* o = world().findPath(name);
    // Throws instead of returning null, so a misspelt name fails with a message and not with a
    // crash in the caller.
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  // Names are compared whole, so a spawned object is found as "BigBubble(Clone)". Objects already
  // asked to be destroyed are left out even while the world still lists them.
  std::vector<eng::Object*> roots(const std::string& name) {
    std::vector<eng::Object*> out;
    for (auto& r : world().roots())
      if (r->name() == name && !r->destroyRequested()) out.push_back(r.get());
    return out;
  }

  testing_support::GameWorld game;
  eng::JsonDocument scene;
};

// Does not check for null: the object passed must have a Body that carries a bubble controller.
// For a trapped enemy that is its Bubble child, not the enemy's root.
inline IBubbleController& bubbleOf(eng::Object& bubbleRoot) {
  return *bubbleRoot.find("Body")->get<IBubbleController>();
}

// Reads the child's own switch and ignores whether its parents are on.
inline bool active(eng::Object& enemyRoot, const char* child) { return enemyRoot.find(child)->activeSelf(); }

inline EnemyParentController& parentOf(eng::Object& enemyRoot) { return *enemyRoot.get<EnemyParentController>(); }

}  // namespace bubble_test
