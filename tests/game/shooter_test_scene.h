// Pieces of the bubble test scene for the shooting and rising enemies: a kind placed with
// fields for its "Enemy" child, the Hero as a plain marker or the real one, and what has
// been thrown.
#pragma once

#include <string>
#include <vector>

#include "game/bubble_test_scene.h"

namespace shooter_test {

using bubble_test::json;

constexpr float kFar = 1000;  // a Hero out of everyone's reach

// A component entry of `type` with the given fields.
inline json controller(const std::string& type, json fields = json::object()) {
  fields["type"] = type;
  return fields;
}
// The kind's template at `at`, with component entries merged into its "Enemy" child.
inline json enemyAt(const std::string& kind, eng::Vec2 at, json enemyComponents = json::array()) {
  json o = bubble_test::instance("Prefabs/Characters/" + kind, at);
  if (!enemyComponents.empty()) o["set"] = {{"Enemy", {{"components", std::move(enemyComponents)}}}};
  return o;
}
// The entries of an enemy behaviour that stands where it is placed.
inline json standing(const std::string& type, json more = json::object()) {
  more["IsMoving"] = false;
  return json::array({controller(type, std::move(more))});
}
// Only a "Player" to measure distances to, touching nothing.
inline json heroMarker(float x, float y = bubble_test::kStandingY) { return {{"name", "Player"}, {"position", {x, y}}}; }
// The real Hero ("Hero/Player") standing at x.
inline json realHero(float x) {
  return {{"template", "Prefabs/Characters/Player"}, {"set", {{"Player", {{"position", {x, bubble_test::kStandingY}}}}}}};
}
// The projectiles made from Prefabs/Objects/<projectile> still in the scene.
inline std::vector<eng::Object*> thrown(bubble_test::BubbleScene& s, const std::string& projectile) {
  return s.roots(projectile + "(Clone)");
}

}  // namespace shooter_test
