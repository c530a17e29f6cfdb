/*
 * Takes one snapshot of the physics world for the bot. A single box query visits the colliders,
 * drops triggers and inactive objects, and sorts the rest by their object's layer into thrown
 * dangers or walkers. Entries are made per collider, so an enemy with two solid colliders gives
 * two walkers.
 */
#include "bot/sight.h"

#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/world.h"

namespace bot {

namespace {

constexpr float kFar = 10000;
constexpr float kStill = 0.1f;  // a thrown thing this slow has not been launched yet

// One thrown this very frame has not been launched yet: where it goes is seen next frame.
Danger dangerOf(const eng::Collider& c, const Box& box) {
  Danger d{box, {}, 0, false, false};
  // Without a dynamic body the danger keeps zero velocity and gravity and is not marked fresh.
  if (const eng::Body* body = c.attachedBody(); body && body->bodyType == eng::BodyType::Dynamic) {
    d.velocity = body->velocity();
    d.gravity = eng::PhysicsWorld::kGravity.y * body->gravityScale;
    d.mayFall = body->gravityScale == 0;
    d.fresh = d.velocity.length() < kStill;
  }
  return d;
}

}  // namespace

Sight Sight::read(eng::World& world, const eng::Object& hero) {
  Sight out;
  eng::Vec2 h = hero.position().xy();
  out.heroAt = h;
  // Used when the query meets no solid collider of the hero: a box 0.5 wide and 0.9 high, reaching
  // further below his position than above it.
  out.hero = {{h.x - 0.25f, h.y - 0.75f}, {h.x + 0.25f, h.y + 0.15f}};
  auto* physics = world.system<eng::PhysicsWorld>();
  if (!physics) return out;
  int projectile = world.layers().index("EnemyProjectile"), enemy = world.layers().index("Enemy");
  physics->queryBox({-kFar, -kFar}, {kFar, kFar}, [&](eng::Collider& c, eng::Vec2 lo, eng::Vec2 hi) {
    const eng::Object& o = c.object();
    if (c.isTrigger || !o.activeInHierarchy()) return;
    if (&o == &hero) {
      out.hero = {lo, hi};
    } else if (o.layer() == projectile) {
      out.dangers.push_back(dangerOf(c, {lo, hi}));
    } else if (o.layer() == enemy) {
      const eng::Body* body = c.attachedBody();
      out.walkers.push_back({{lo, hi}, body ? body->velocity() : eng::Vec2{}});
    }
  });
  return out;
}

}  // namespace bot
