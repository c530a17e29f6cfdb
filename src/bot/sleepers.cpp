#include "bot/sleepers.h"

#include "platform/object.h"
#include "platform/world.h"

namespace bot {

namespace {

// The place of the level that wakes the skeletons that wait for it, not for the Hero.
constexpr float kWakingPlaceX = 18.75f;

bool shown(const eng::Object& root, const char* child) {
  eng::Object* o = root.find(child);
  return o && o->activeInHierarchy();
}

// The kind that sinks back and climbs out again a step to the right: its second place.
eng::Object* risesAgainAt(const eng::Object& root) {
  eng::Object* c = root.find("Controller");
  return c && c->componentByType("Skeleton2Controller") ? root.find("ShowingRight") : nullptr;
}

}  // namespace

// Enemy trees whose walking figure has not shown yet and which are not trapped, knocked
// out or rising: they wait in the ground.
std::vector<Sleeper> readSleepers(eng::World& world) {
  std::vector<Sleeper> out;
  for (eng::Object* root : world.findAllWithTag("EnemyParent")) {
    eng::Object* enemy = root->find("Enemy");
    if (!enemy || enemy->activeInHierarchy() || !root->activeInHierarchy()) continue;
    bool busy = false;
    for (const char* stage : {"Bubble", "Rotating", "Dead", "Showing", "ShowingLeft", "ShowingRight"}) busy = busy || shown(*root, stage);
    if (busy) continue;
    eng::Object* showing = root->find("Showing");
    Sleeper s{(showing ? showing : root)->position().xy(), std::nullopt};
    if (eng::Object* c = root->find("Controller"); c && c->componentByType("Skeleton3Controller")) s.wakesAtX = kWakingPlaceX;
    out.push_back(s);
  }
  return out;
}

std::vector<RisingPlace> risingPlaces(eng::World& world) {
  std::vector<RisingPlace> out;
  for (eng::Object* root : world.findAllWithTag("EnemyParent")) {
    if (!root->activeInHierarchy() || shown(*root, "Enemy")) continue;
    for (const char* stage : {"Showing", "ShowingLeft", "ShowingRight"})
      if (eng::Object* o = root->find(stage); o && o->activeInHierarchy()) out.push_back({o->position().xy()});
    if (eng::Object* again = risesAgainAt(*root); again && !again->activeInHierarchy()) {
      uint64_t id = (uint64_t(root->handle().index) << 32) | root->handle().generation;
      out.push_back({again->position().xy(), id, shown(*root, "Showing")});
    }
  }
  return out;
}

}  // namespace bot
