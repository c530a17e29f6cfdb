/*
 * Ties component names to physics classes and builds the simulation.
 */
#include "platform/physics/physics.h"

#include "platform/registry.h"

namespace eng {

void registerPhysicsComponents(Registry& registry) {
  registry.add<Body>("Body");
  registry.add<BoxCollider>("BoxCollider");
  registry.add<CircleCollider>("CircleCollider");
}

// The result keeps a reference to `world`, which must outlive it.
std::unique_ptr<PhysicsWorld> makePhysics(World& world) { return std::make_unique<PhysicsWorld>(world); }

}  // namespace eng
