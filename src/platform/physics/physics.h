// The physics part of the engine in one include: the physics world, bodies and colliders,
// and the two calls that install them in a World.
//
//   eng::registerPhysicsComponents(world.registry());   // "Body", "BoxCollider", "CircleCollider"
//   world.addSystem(eng::makePhysics(world));
#pragma once

#include <memory>

#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace eng {

class Registry;
class World;

void registerPhysicsComponents(Registry& registry);
std::unique_ptr<PhysicsWorld> makePhysics(World& world);

}  // namespace eng
