/*
 * Checks level maps without playing them and reports what is wrong as lines of text.
 * runLevelCheck() reads the arguments, makes one headless World and hands it each level in turn;
 * CheckLevel() composes the level, builds its objects detached from the World, and lets
 * LevelChecks measure their boxes against each other. Faults are gathered rather than thrown, so
 * one run shows many of them; only a level that can't be composed or built ends with a single
 * line. The templates of the enemy kinds are then built and checked in the same way. The exit code
 * sums it up: 0 for no faults, 1 for faults or no maps, 2 for wrong arguments.
 */
#include "scenes/level_check.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "game_registry.h"
#include "objects/chest_controller.h"
#include "objects/enemy_kinds.h"
#include "objects/i_bubble_controller.h"
#include "objects/fairy_controller.h"
#include "objects/water_block_controller.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics/collider.h"
#include "platform/registry.h"
#include "platform/render/sprite.h"
#include "platform/render/world_text.h"
#include "platform/scene_loader.h"
#include "platform/tilemap/object_fields.h"
#include "platform/world.h"
#include "scenes/i_level_scene_controller.h"
#include "scenes/level_loader.h"
#include "shared/variables.h"

namespace {
using json = nlohmann::json;

// How far below an enemy's or the Hero's feet the ground may be (they drop onto it), and
// how far the feet may sink into it (the physics pushes them out).
constexpr float kMaxDropToGround = 0.25f;
constexpr float kMaxSinkIntoGround = 0.1f;
// Water or a trap is named as the trouble under a figure only if its top is at most this far below
// the feet; from deeper down the fault reads as nothing to stand on.
constexpr float kMaxDropIntoHazard = 1.0f;
// The floor of a level lies within this of the walls' lower ends.
constexpr float kFloorDepth = 1.0f;
// Ground the Hero needs beyond the right wall: the next level loads once he is 0.7 past
// the screen's right edge, which is at most the wall's right edge.
constexpr float kWalkOutGround = 1.5f;
// Checks that walk along x probe at this distance, so a hole much narrower than 0.25 can lie
// between two probes.
constexpr float kSampleStep = 0.25f;
// How far below a bridge's planks or a raft its water may lie.
constexpr float kBridgeDrop = 1.0f;
// Slack for comparing edges, in world units: boxes meant to touch may differ by a rounding error
// after scaling.
constexpr float kEpsilon = 1e-3f;

// Compared letter for letter with the objects' names: the walls are "LevelSpliter..." with one t,
// while the layer they must be on is "LevelSplitter".
const char* const kRequiredObjects[] = {"Player", "SceneControl", "LevelSpliterLeft", "LevelSpliterRight",
                                        "LevelSpliterTop", "ImgBackground", "Fader", "ArrowRight"};
const char* const kEnemyParts[] = {"Enemy", "Bubble/Body", "Rotating", "Dead"};

// Rounds to two decimals for the messages: 12.3456 becomes 1234.56, then 1235, then 12.35. A value
// such as -0.001 rounds to minus zero, which adding 0.0f turns into plain 0.
std::string Number(float v) {
  std::ostringstream s;
  s << std::round(v * 100) / 100 + 0.0f;  // no "-0"
  return s.str();
}

std::string Point(float x, float y) { return "(" + Number(x) + ", " + Number(y) + ")"; }

// The centre goes through the whole world matrix, the half sizes through the scale alone, so a
// turned object's box is measured as if upright. fabs keeps a mirrored object's box positive: a
// size of 2 by 1 at scale (-1.5, 1) gives half sizes 0.75 * 2 = 1.5 and 0.5.
eng::Rect WorldBox(const eng::BoxCollider& c) {
  const eng::Object& o = c.object();
  eng::Vec3 s = o.lossyScale();
  return {o.worldMatrix().apply(c.offset), {std::fabs(c.size.x * s.x) / 2, std::fabs(c.size.y * s.y) / 2}};
}

// What an enemy parent object needs wherever it stands: its parts with their sprites; to be
// one of the kinds, named after it, its bubble carrying that kind's table; bubble pictures
// under that name.
std::vector<std::string> EnemyFaults(eng::World& world, const eng::Object& e, const std::string& who) {
  std::vector<std::string> faults;
  for (const char* part : kEnemyParts) {
    eng::Object* p = e.find(part);
    if (!p || !p->get<eng::Sprite>()) faults.push_back(who + " has no \"" + part + "\" with a sprite");
  }
  // The object's own name makes the path: "Zombie1" needs
  // Sprites/Characters/Zombie1/Bubbled_001.png. A renamed enemy therefore fails here and in the
  // kind lookup below.
  if (!world.resources().exists("Sprites/Characters/" + e.name() + "/Bubbled_001", ".png"))
    faults.push_back(who + ": its bubble pictures follow its name, and Sprites/Characters/" + e.name() +
                     "/Bubbled_001 does not exist; name it after its kind");
  const EnemyKind* k = FindEnemyKind(e.name());
  if (!k) {
    std::string kinds;
    for (const EnemyKind& row : EnemyKinds()) kinds += (kinds.empty() ? "" : ", ") + row.name;
    faults.push_back(who + " is no enemy kind (the kinds: " + kinds + ")");
    // Ends here because the bubble check below reads the kind's row, and there is none.
    return faults;
  }
  eng::Object* body = e.find("Bubble/Body");
  eng::Component* bubble = body ? body->get<IBubbleController>() : nullptr;
  // Compares class names, so a bubble of another kind's class is a fault even though it is an
  // IBubbleController too.
  if (bubble && bubble->typeName() != k->bubbleClass())
    faults.push_back(who + "'s bubble is a " + bubble->typeName() + ", not the " + k->bubbleClass() + " of its kind");
  return faults;
}

// The built scene, not yet part of the World, with what the checks look at.
class BuiltLevel {
 public:
  // Takes over the roots and lists their whole trees once, each parent before its children. The
  // lists hold plain pointers into roots_, so they are good only as long as this object lives.
  BuiltLevel(eng::World& world, std::vector<std::unique_ptr<eng::Object>> roots) : world_(world), roots_(std::move(roots)) {
    for (auto& r : roots_) collect(*r, true);
  }
  // The objects were built but not started, so the World has to discard each root before the
  // unique_ptrs free it.
  ~BuiltLevel() {
    for (auto& r : roots_) world_.discardUnstarted(*r);
  }
  BuiltLevel(const BuiltLevel&) = delete;
  BuiltLevel& operator=(const BuiltLevel&) = delete;

  // Gives the first match in tree order, hidden objects included; a second object of the same name
  // goes unseen.
  eng::Object* named(std::string_view name) const {
    for (eng::Object* o : all_)
      if (o->name() == name) return o;
    return nullptr;
  }
  // The index of a scene root among the scene's objects, or -1.
  int rootIndex(const eng::Object& o) const {
    for (size_t i = 0; i < roots_.size(); ++i)
      if (roots_[i].get() == &o) return int(i);
    return -1;
  }
  std::vector<eng::Object*> withComponent(std::string_view type) const {
    std::vector<eng::Object*> out;
    for (eng::Object* o : all_)
      if (o->componentByType(type)) out.push_back(o);
    return out;
  }
  std::vector<eng::Object*> tagged(std::string_view tag) const {
    std::vector<eng::Object*> out;
    for (eng::Object* o : all_)
      if (o->tag() == tag) out.push_back(o);
    return out;
  }
  // The boxes of the solid colliders of shown objects on a layer.
  std::vector<eng::Rect> solidBoxes(std::string_view layer) const {
    // Leaves out triggers, disabled colliders and objects hidden by themselves or by a parent, as
    // none of these can hold a figure up.
    std::vector<eng::Rect> out;
    int index = world_.layers().index(layer);
    for (eng::Object* o : shown_)
      if (o->layer() == index)
        for (auto& c : o->components())
          if (auto* box = dynamic_cast<eng::BoxCollider*>(c.get()); box && box->enabled() && !box->isTrigger)
            out.push_back(WorldBox(*box));
    return out;
  }

 private:
  // An object counts as shown only if it and all its ancestors are active: an active child under a
  // hidden parent goes into all_ but not into shown_.
  void collect(eng::Object& o, bool shown) {
    shown = shown && o.activeSelf();
    all_.push_back(&o);
    if (shown) shown_.push_back(&o);
    for (auto& c : o.children()) collect(*c, shown);
  }

  eng::World& world_;
  std::vector<std::unique_ptr<eng::Object>> roots_;
  std::vector<eng::Object*> all_;
  std::vector<eng::Object*> shown_;
};

// The checks of one built level; each fault is one line.
class LevelChecks {
 public:
  // Keeps references to the level and the built scene, so both must outlive it. The boxes are
  // gathered once here and not refreshed, which is enough because nothing moves during the checks.
  LevelChecks(eng::World& world, const ComposedLevel& level, const BuiltLevel& built)
      : world_(world), level_(level), built_(built) {
    platforms_ = built.solidBoxes("Platform");
    water_ = built.solidBoxes("Water");
    // Water and traps join the platforms here so that a figure above them can be told from one
    // with a platform right below it.
    for (const char* layer : {"Platform", "Water", "Trap"})
      for (const eng::Rect& r : built.solidBoxes(layer)) solids_.push_back(r);
  }

  std::vector<std::string> run() {
    namedObjects();
    // walls() fills left_ and right_, which the three checks inside measure against; without a
    // usable pair of walls they would compare with empty boxes. The checks after them need no
    // walls.
    if (walls()) {
      enemies();
      hero();
      walkOut();
    }
    signs();
    chests();
    fairies();
    bridges();
    rafts();
    script();
    // Moves the list out, so an instance is good for one run.
    return std::move(faults_);
  }

 private:
  void fault(std::string what) { faults_.push_back(std::move(what)); }

  static bool covers(const eng::Rect& r, float x) { return x >= r.left() - kEpsilon && x <= r.right() + kEpsilon; }

  // The highest top of a box covering x at or below y, among `boxes`.
  static std::optional<float> topBelow(const std::vector<eng::Rect>& boxes, float x, float y) {
    // Boxes that start above y are passed over: with tops at 0 and -2, a search from y 0.5 finds 0
    // and one from y -1 finds -2. The result is empty if no box covers x at or below y.
    std::optional<float> best;
    for (const eng::Rect& r : boxes)
      if (covers(r, x) && r.top() <= y + kEpsilon && (!best || r.top() > *best)) best = r.top();
    return best;
  }

  // The ground a figure whose feet are at (x, feet) stands on: a platform top just below
  // its feet, with nothing solid (water, traps) between.
  std::optional<std::string> groundFault(float x, float feet) const {
    // Both searches begin 0.1 above the feet, so feet sunk slightly into a platform still find it.
    // With feet at 0, a platform top at 0.05 or -0.2 is fine and one at -0.3 is too deep; water at
    // -0.1 over a platform at -0.5 gives the water fault, because the highest solid top is then
    // not the platform's.
    std::optional<float> solid = topBelow(solids_, x, feet + kMaxSinkIntoGround);
    std::optional<float> ground = topBelow(platforms_, x, feet + kMaxSinkIntoGround);
    // Water stands a little below the banks: a figure there would drop into it.
    if (solid && (!ground || *ground < *solid - kEpsilon) && feet - *solid <= kMaxDropIntoHazard)
      return "water or a trap under " + Point(x, feet);
    if (!solid || feet - *solid > kMaxDropToGround)
      return "nothing to stand on within " + Number(kMaxDropToGround) + " below " + Point(x, feet);
    // The searches above skip a box whose top is higher than where they start. One that also
    // reaches below that height encloses the feet: with feet at 0, a block from y -1 to 1 is such
    // a case, even if there is good ground at 0 as well.
    for (const eng::Rect& r : solids_)
      if (covers(r, x) && r.bottom() < feet + kMaxSinkIntoGround && r.top() > feet + kMaxSinkIntoGround + kEpsilon)
        return "stuck in something solid at " + Point(x, feet);
    return std::nullopt;
  }

  void namedObjects() {
    for (const char* name : kRequiredObjects)
      if (!built_.named(name)) fault(std::string("there is no object named \"") + name + "\"");
    if (eng::Object* bg = built_.named("ImgBackground")) {
      auto* sprite = bg->get<eng::Sprite>();
      if (!sprite || sprite->picture.path.empty()) fault("\"ImgBackground\" has no sprite with a picture");
    }
  }

  std::optional<eng::Rect> wall(const char* name) {
    eng::Object* o = built_.named(name);
    // Adds no fault, since namedObjects() has already reported a missing wall.
    if (!o) return std::nullopt;
    auto* box = o->get<eng::BoxCollider>();
    if (!box || box->isTrigger || o->layer() != world_.layers().index("LevelSplitter")) {
      fault(std::string("\"") + name + "\" must be a solid box collider on the layer \"LevelSplitter\"");
      return std::nullopt;
    }
    // A wall with a parent is a fault, but its box can still be measured, so the checks go on with
    // it.
    if (o->parent()) fault(std::string("\"") + name + "\" must be one of the scene's roots, where the camera finds it");
    return WorldBox(*box);
  }

  // True when left_ and right_ are set and in order. A ceiling that is too short or walls that
  // stop below it are reported without stopping the rest, since the enemies, the Hero and the way
  // out are still measurable.
  bool walls() {
    auto left = wall("LevelSpliterLeft"), right = wall("LevelSpliterRight"), top = wall("LevelSpliterTop");
    if (!left || !right || !top) return false;
    left_ = *left;
    right_ = *right;
    if (left->right() >= right->left()) {
      fault("the left wall is not left of the right wall");
      return false;
    }
    if (top->left() > left->left() + kEpsilon || top->right() < right->right() - kEpsilon)
      fault("the ceiling does not reach from the left wall to the right wall");
    for (auto [w, name] : {std::pair{*left, "left"}, std::pair{*right, "right"}})
      if (w.top() < top->bottom() - kEpsilon) fault(std::string("the ") + name + " wall does not reach the ceiling");
    floor(*top);
    return true;
  }

  void floor(const eng::Rect& ceiling) {
    float lowest = std::min(left_.bottom(), right_.bottom());
    // Finds the level's floor at x and not some ledge: the platform's bottom must be at most 1
    // above the lower of the two wall ends. With walls ending at y -5, a platform whose bottom is
    // at -4 counts as floor and one whose bottom is at -3.5 does not.
    auto floorAt = [&](float x) -> std::optional<eng::Rect> {
      for (const eng::Rect& r : platforms_)
        if (covers(r, x) && r.bottom() <= lowest + kFloorDepth && r.top() < ceiling.bottom()) return r;
      return std::nullopt;
    };
    // Starts half a step inside the left wall and stops at the first hole, so a wide gap gives one
    // fault and not one for each probe.
    for (float x = left_.right() + kSampleStep / 2; x < right_.left(); x += kSampleStep)
      if (!floorAt(x)) {
        fault("no floor at x " + Number(x) + ": something can fall out of the level there");
        break;
      }
    for (auto [w, x, name] : {std::tuple{left_, left_.right() + kSampleStep / 2, "left"},
                              std::tuple{right_, right_.left() - kSampleStep / 2, "right"}}) {
      std::optional<eng::Rect> f = floorAt(x);
      // The wall must come down to the floor's top or below it: with the floor's top at y -4.5, a
      // wall ending at -4 leaves an opening of 0.5 under it, while one ending at -4.5 or -5 closes
      // the level.
      if (f && w.bottom() > f->top() + kEpsilon)
        fault(std::string("the ") + name + " wall ends at y " + Number(w.bottom()) + ", above the floor at y " +
              Number(f->top()) + ": the level is open under it");
    }
  }

  void enemies() {
    std::vector<eng::Object*> found = built_.tagged("EnemyParent");
    // Hidden enemies are counted too, since tagged() looks at the whole tree. Enemies that a
    // script makes during play, like level 33's wave, are not in the built scene, so the table's
    // number must be for the placed ones alone.
    const auto& table = Variables::Levels::EnemyTable();
    auto row = table.find(level_.number);
    if (row == table.end()) {
      fault("the level table has no level " + std::to_string(level_.number));
    } else if (int(found.size()) != row->second) {
      fault("the map places " + std::to_string(found.size()) + " enemies, the level table has " +
            std::to_string(row->second));
    }
    // Each enemy is checked even when the count is wrong or the level has no row in the table.
    for (eng::Object* e : found) enemy(*e);
  }

  std::string aboutEnemy(const eng::Object& e) const { return about(e, "enemy"); }

  // "the <kind> "<name>" (<map file>:<line> object <id>)": the composed object's "about"
  // names the map object it came from.
  std::string about(const eng::Object& o, const char* kind) const {
    // The same index is used for the roots and for the scene's "objects", which relies on the
    // loader returning one root for each entry, in their order. An object that is no root, or
    // whose entry has no "about", is named by its position instead.
    int i = built_.rootIndex(o);
    const json& objects = level_.scene["objects"];
    std::string who = std::string("the ") + kind + " \"" + o.name() + "\"";
    if (i >= 0 && objects[size_t(i)].contains("about"))
      return who + " (" + objects[size_t(i)]["about"].get<std::string>() + ")";
    return who + " at " + Point(o.position().x, o.position().y);
  }

  void enemy(const eng::Object& e) {
    std::string who = aboutEnemy(e);
    if (e.parent()) fault(who + " is not one of the scene's roots");
    for (std::string& f : EnemyFaults(world_, e, who)) fault(std::move(f));
    eng::Object* body = e.find("Enemy");
    auto* box = body ? body->get<eng::BoxCollider>() : nullptr;
    // Without a box on "Enemy" there are no feet to measure, so the checks of its place end here.
    if (!box) return;
    // The box of the "Enemy" part is what counts, not the parent's position: its sides must be
    // between the walls, and its bottom is taken as the feet, tested for ground below its centre.
    eng::Rect r = WorldBox(*box);
    if (r.left() < left_.right() || r.right() > right_.left()) fault(who + " is not between the walls");
    if (auto why = groundFault(r.center.x, r.bottom())) fault(who + " does not stand on ground: " + *why);
  }

  void hero() {
    eng::Object* player = built_.named("Player");
    eng::Component* controller = player ? player->componentByType("PlayerController") : nullptr;
    auto* box = player ? player->get<eng::BoxCollider>() : nullptr;
    if (!controller || !box) {
      fault("\"Player\" needs a PlayerController and a box collider");
      return;
    }
    eng::Vec3 init = field(*controller, "InitPosition"), start = field(*controller, "StartPosition");
    eng::Rect body = WorldBox(*box);
    // InitPosition and StartPosition are places for the object, not for its feet, so the distance
    // down to the box's bottom is needed: with the object at y 2 and the bottom at 1.25 it is
    // 0.75, and a StartPosition at y -1 then means feet at -1.75.
    float feetBelow = player->position().y - body.bottom(), half = body.extents.x;
    // The whole body must be clear of the wall's outer side at first, and of its inner side once
    // he has walked in. With half a width of 0.5, an InitPosition at x -12 needs the wall's left
    // edge at -11.5 or further right.
    if (init.x + half > left_.left() + kEpsilon)
      fault("the Hero's InitPosition " + Point(init.x, init.y) + " is not outside the left wall (x " + Number(left_.left()) + ")");
    if (start.x - half < left_.right() - kEpsilon)
      fault("the Hero's StartPosition " + Point(start.x, start.y) + " is not inside the left wall (x " + Number(left_.right()) + ")");
    // t runs from 0 to 1 in steps that move x by 0.25: a walk from x -12 to -8 is 4 long, so t
    // grows by 0.0625 and gives 17 probes. The least length of 1 keeps the division away from zero
    // when both points share an x.
    for (float t = 0; t <= 1 + kEpsilon; t += kSampleStep / std::max(std::fabs(start.x - init.x), 1.0f)) {
      float x = init.x + (start.x - init.x) * t, feet = init.y + (start.y - init.y) * t - feetBelow;
      if (auto why = groundFault(x, feet)) {
        fault("the Hero's walk-in from InitPosition to StartPosition has " + *why);
        break;
      }
    }
  }

  // Ground at the floor's height from the right wall on, for the walk out of the level.
  void walkOut() {
    // The height just inside the right wall sets the standard for the way out. If there is no
    // platform there, the loop below has nothing to compare with and does not run.
    std::optional<float> exitGround = topBelow(platforms_, right_.left() - kSampleStep / 2, right_.top());
    // With a right wall from x 9 to 10 this probes from 9 to 11.5. At each place the highest solid
    // top at or below the exit's height must be at that very height, so a step down, a hole or a
    // pool in a dip ends the walk with one fault.
    for (float x = right_.left(); exitGround && x <= right_.right() + kWalkOutGround; x += kSampleStep) {
      std::optional<float> g = topBelow(solids_, x, *exitGround + kEpsilon);
      if (!g || std::fabs(*g - *exitGround) > kEpsilon || !topBelow(platforms_, x, *exitGround + kEpsilon)) {
        fault("no ground to walk out on beyond the right wall at x " + Number(x));
        break;
      }
    }
  }

  // --- props -------------------------------------------------------------------------

  void signs() {
    for (eng::Object* sign : built_.withComponent("SignController")) {
      eng::Object* text = sign->find("Text");
      auto* words = text ? text->get<eng::WorldText>() : nullptr;
      // An empty text and one made only of spaces, tabs and newlines both end in npos, so both
      // count as no text.
      if (!words || words->text.find_first_not_of(" \t\n") == std::string::npos)
        fault(about(*sign, "sign") + " has no text to show (the property Text/WorldText.text)");
    }
  }

  void chests() {
    for (eng::Object* chest : built_.withComponent("ChestController")) {
      auto& c = *chest->get<ChestController>();
      // An empty item table marks an ItemsType that has no table of its own. The number of rewards
      // and of extra batches is tested apart from it, so one chest can give up to three faults.
      if (ChestController::ItemTable(c.ItemsType).empty())
        fault(about(*chest, "chest") + " has ItemsType " + std::to_string(c.ItemsType) +
              ": a chest placed in a level throws from its own item table, 1 to 5");
      if (c.NumberOfRewards < 1) fault(about(*chest, "chest") + " throws nothing: its NumberOfRewards is below 1");
      if (c.NumberOfRewards > ChestController::kMostRewards)
        fault(about(*chest, "chest") + " has NumberOfRewards " + std::to_string(c.NumberOfRewards) + ": a chest throws at most " +
              std::to_string(ChestController::kMostRewards) + " drops a batch");
      if (c.RewardsMultiply < 0 || c.RewardsMultiply > ChestController::kMostBatches)
        fault(about(*chest, "chest") + " has RewardsMultiply " + std::to_string(c.RewardsMultiply) + ": 0 to " +
              std::to_string(ChestController::kMostBatches) + " extra batches");
    }
  }

  // The fairy flies from where she is to her drop point and on to her last point; the
  // potion falls at the drop point. Both lie inside the map.
  void fairies() {
    // Built as centre and half sizes, with y pointing up from the map's lower edge to its upper
    // one: a top left corner at (-10, 6) and a map of 20 by 12 give the centre (0, 0) and half
    // sizes 10 and 6.
    eng::Rect map{{level_.placement.topLeft.x + float(level_.map.width) / 2, level_.placement.topLeft.y - float(level_.map.height) / 2},
                  {float(level_.map.width) / 2, float(level_.map.height) / 2}};
    for (eng::Object* fairy : built_.withComponent("FairyController")) {
      auto& f = *fairy->get<FairyController>();
      // A fairy who gives no potion has her two points left unchecked.
      if (!f.GivePotion) continue;
      for (auto [point, name] : {std::pair{f.endPotition, "endPotition"}, std::pair{f.finalPotition, "finalPotition"}})
        if (!map.contains(point.xy()))
          fault(about(*fairy, "fairy") + ": her point " + name + " " + Point(point.x, point.y) +
                " is outside the map (x " + Number(map.left()) + " to " + Number(map.right()) + ", y " +
                Number(map.bottom()) + " to " + Number(map.top()) + ")");
    }
  }

  // A bridge lies over water, each plank with water below it, and rests on a bank at
  // each end at the height of its deck.
  void bridges() {
    for (eng::Object* bridge : built_.tagged("Bridge")) {
      auto* deck = bridge->get<eng::BoxCollider>();
      if (!deck) continue;
      eng::Rect d = WorldBox(*deck);
      // Only direct children tagged "BridgeBlock" that have a box count as planks; other children
      // are passed over.
      for (auto& child : bridge->children()) {
        auto* plank = child->get<eng::BoxCollider>();
        if (child->tag() != "BridgeBlock" || !plank) continue;
        eng::Rect p = WorldBox(*plank);
        // With a plank's bottom at y 0, water at -0.6 over a bed at -3 passes. Water at -1.2 is
        // too far down, and a platform at -0.4 above that water means the plank is over land. One
        // bad plank ends the loop, so the bridge is reported once.
        std::optional<float> water = topBelow(water_, p.center.x, p.bottom());
        std::optional<float> ground = topBelow(platforms_, p.center.x, p.bottom());
        if (!water || *water < p.bottom() - kBridgeDrop || (ground && *ground > *water)) {
          fault(about(*bridge, "bridge") + " is not over water at x " + Number(p.center.x));
          break;
        }
      }
      // Probes the banks 0.25 beyond the deck's ends. The bank's top must match the deck's top
      // within 0.001, as a step either way would not join up; a higher bank isn't found by the
      // search and so is a fault too.
      for (auto [x, side] : {std::pair{d.left() - kSampleStep, "left"}, std::pair{d.right() + kSampleStep, "right"}}) {
        std::optional<float> bank = topBelow(platforms_, x, d.top() + kEpsilon);
        if (!bank || std::fabs(*bank - d.top()) > kEpsilon)
          fault(about(*bridge, "bridge") + " has no bank at its " + side + " end at the height of its deck (y " +
                Number(d.top()) + ")");
      }
    }
  }

  // A raft drifts left from StartPositionX to EndPositionX over water all the way.
  void rafts() {
    for (eng::Object* raft : built_.withComponent("WaterBlockController")) {
      auto& r = *raft->get<WaterBlockController>();
      if (r.StartPositionX <= r.EndPositionX) {
        fault(about(*raft, "raft") + " starts over at x " + Number(r.StartPositionX) +
              ", which is not right of where it ends (x " + Number(r.EndPositionX) + "): it would jump back every step");
        // The probing below runs from the end up to the start, so it needs the start to be further
        // right.
        continue;
      }
      auto* box = raft->get<eng::BoxCollider>();
      // The raft's height is taken once, from its box or, lacking one, from its position, and used
      // for the whole way. Drifting from x 5 to 2, for example, is probed at 13 places.
      float bottom = box ? WorldBox(*box).bottom() : raft->position().y;
      for (float x = r.EndPositionX; x <= r.StartPositionX + kEpsilon; x += kSampleStep) {
        // Begins slightly above the raft's bottom, so a raft lying up to 0.1 deep in the water
        // still finds the surface.
        std::optional<float> water = topBelow(water_, x, bottom + kMaxSinkIntoGround);
        std::optional<float> ground = topBelow(platforms_, x, bottom + kMaxSinkIntoGround);
        if (!water || *water < bottom - kBridgeDrop || (ground && *ground > *water)) {
          fault(about(*raft, "raft") + " drifts over no water at x " + Number(x));
          break;
        }
      }
    }
  }

  // The level's controller is a level controller, and a scripted level's finds in its
  // scene what its script needs.
  void script() {
    eng::Object* control = built_.named("SceneControl");
    const ILevelSceneController* controller = control ? control->get<ILevelSceneController>() : nullptr;
    // A missing "SceneControl" is already reported by namedObjects(), so only an object without a
    // level controller gets a fault here.
    if (!control) return;
    if (!controller) {
      fault("\"SceneControl\" has no level controller (ILevelSceneController or a scripted level's)");
      return;
    }
    std::vector<std::string> faults;
    // The ground that a script may ask for is platforms alone: over water the search goes on to a
    // platform further down or comes back empty. The lambda uses this object's boxes and is meant
    // for the length of the call.
    controller->CheckScene([this](eng::Vec2 p) { return topBelow(platforms_, p.x, p.y); }, faults);
    for (std::string& f : faults) fault(controller->typeName() + ": " + f);
  }

  // Reads the field through the component's class description, so the type itself isn't needed
  // here. A field that isn't described gives the zero vector, and a value with two numbers gets z
  // 0.
  eng::Vec3 field(const eng::Component& c, const char* name) const {
    const eng::FieldInfo* f = c.classInfo() ? c.classInfo()->field(name) : nullptr;
    if (!f) return {};
    json v = f->write(c);
    return {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0};
  }

  eng::World& world_;
  const ComposedLevel& level_;
  const BuiltLevel& built_;
  std::vector<eng::Rect> platforms_, solids_, water_;
  eng::Rect left_, right_;
  std::vector<std::string> faults_;
};

// A building error names a place in the composed scene: name the map object or the
// level template's object it is in.
std::string DescribeBuildError(eng::World& world, const eng::DataError& e, const ComposedLevel& level) {
  const std::string prefix = "at /objects/";
  if (e.reason.rfind(prefix, 0) != 0) return e.what();
  // stoul stops at the first character that is no digit, so a reason starting "at /objects/12/"
  // gives 12. With firstMapObject at 9 that is an object of the map, while 8 would belong to the
  // level template, whose objects come first.
  size_t index = std::stoul(e.reason.substr(prefix.size()));
  const json& objects = level.scene["objects"];
  if (index >= objects.size()) return e.what();
  if (index < level.firstMapObject)
    return std::string("the level template's object \"") + eng::objectSpecName(world, objects[index]) + "\" (" +
           LevelMap::kLevelTemplate + "): " + e.reason;
  if (objects[index].contains("about")) return objects[index]["about"].get<std::string>() + ": " + e.reason;
  return e.what();
}

std::vector<std::string> LevelNames(const std::string& assetRoot) {
  // Keyed by number so that the levels come out in playing order, Level9 before Level10, whatever
  // order the folder is read in. Files whose name has no level number are left out, as
  // LevelNumberOf() gives 0 for them.
  std::map<int, std::string> found;
  std::error_code ec;
  // The error code keeps a missing folder from throwing: the loop then has nothing to go through,
  // and the empty list is reported by runLevelCheck().
  for (const auto& entry : std::filesystem::directory_iterator(assetRoot + "/" + LevelMap::kMapFolder, ec)) {
    if (entry.path().extension() != ".tmj") continue;
    std::string name = entry.path().stem().string();
    if (int n = LevelNumberOf(name)) found[n] = name;
  }
  std::vector<std::string> out;
  for (auto& [n, name] : found) out.push_back(name);
  return out;
}

// Every kind's template, built once as a level would build it, whether a level places the
// kind yet or not.
std::vector<std::string> CheckEnemyKinds(eng::World& world) {
  std::vector<std::string> faults;
  for (const EnemyKind& kind : EnemyKinds()) {
    const std::string path = "Prefabs/Characters/" + kind.name;
    eng::JsonDocument doc;
    doc.file = path;
    // A scene with a single object made from the template, so that it goes through the same loader
    // as a level's objects.
    doc.root = {{"objects", {{{"template", path}}}}};
    eng::PreparedScene prepared;
    prepared.name = path;
    prepared.document = &doc;
    try {
      // Lives for one round of the loop, so each kind's objects are discarded before the next kind
      // is built. A template that fails to build is caught below, and the other kinds still get
      // their turn.
      BuiltLevel built(world, eng::SceneLoader(world).buildDetached(prepared));
      const eng::Object* root = built.named(kind.name);
      if (!root) faults.push_back(path + ": its root is not named " + kind.name);
      for (std::string& f : root ? EnemyFaults(world, *root, "the kind's template") : std::vector<std::string>{})
        faults.push_back(path + ": " + f);
    } catch (const eng::DataError& e) {
      faults.push_back(path + ": " + e.what());
    }
  }
  return faults;
}

std::unique_ptr<eng::Registry> AllComponents() {
  auto r = std::make_unique<eng::Registry>();
  eng::registerEngineComponents(*r);
  registerGameComponents(*r);
  return r;
}
}  // namespace

// The result is a list of faults, empty for a good level. An error in composing or building leaves
// no scene to measure, so its message is then the only entry.
std::vector<std::string> CheckLevel(eng::World& world, const std::string& sceneName) {
  ComposedLevel level;
  try {
    level = ComposeLevel(world, sceneName);
  } catch (const eng::DataError& e) {
    return {e.what()};
  }
  eng::JsonDocument doc;
  doc.file = level.mapFile;
  // The prepared scene holds a pointer to this document, so the document must stay alive until the
  // building is done.
  doc.root = level.scene;
  eng::PreparedScene prepared;
  prepared.name = sceneName;
  prepared.document = &doc;
  std::vector<std::unique_ptr<eng::Object>> roots;
  try {
    roots = eng::SceneLoader(world).buildDetached(prepared);
  } catch (const eng::DataError& e) {
    return {DescribeBuildError(world, e, level)};
  }
  // Takes over the roots before any check runs and discards them when the function ends, after the
  // list of faults has been made.
  BuiltLevel built(world, std::move(roots));
  return LevelChecks(world, level, built).run();
}

int runLevelCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string assetRoot;
  std::vector<std::string> names;
  for (size_t i = 0; i < args.size(); ++i) {
    // "--assets" as the last argument has no folder after it, so it falls through to the message
    // below and the exit code 2.
    if (args[i] == "--assets" && i + 1 < args.size()) {
      assetRoot = args[++i];
    } else if (LevelNumberOf(args[i]) > 0) {
      names.push_back(args[i]);
    } else {
      err << "check-levels: '" << args[i] << "' is neither --assets DIR nor a level's name (Level1 ...)\n";
      return 2;
    }
  }
  if (assetRoot.empty()) {
    err << "check-levels: the asset folder is missing (--assets DIR)\n";
    return 2;
  }
  // With no level named, all the maps found are checked.
  if (names.empty()) names = LevelNames(assetRoot);
  if (names.empty()) {
    err << "check-levels: there are no level maps in " << assetRoot << "/" << LevelMap::kMapFolder << "\n";
    return 1;
  }
  // One World serves all the levels and the enemy kinds; what each check builds is discarded
  // before the next.
  eng::World world(eng::WorldOptions{.assetRoot = assetRoot, .headless = true}, AllComponents());
  bool sound = true;
  for (const std::string& name : names) {
    std::vector<std::string> faults = CheckLevel(world, name);
    for (const std::string& f : faults) err << name << ": " << f << "\n";
    if (faults.empty()) out << name << ": ok\n";
    // Stays false after the first level with faults, while the loop goes on to the others.
    sound = sound && faults.empty();
  }
  // The kinds are checked on each run, even if a single level was named, so a faulty template
  // makes the exit code 1 although that level is reported as ok.
  std::vector<std::string> kindFaults = CheckEnemyKinds(world);
  for (const std::string& f : kindFaults) err << f << "\n";
  if (kindFaults.empty()) out << "enemy kinds: ok\n";
  return sound && kindFaults.empty() ? 0 : 1;
}
