// What the game adds to a new World before its first scene: the level maps as scenes.
#pragma once

namespace eng {
class World;
}

void prepareGameWorld(eng::World& world);
