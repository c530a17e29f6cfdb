// What the game adds to a new World before its first scene: the level maps as scenes, and
// the pause (and save) when the player turns away from the game.
#pragma once

namespace eng {
class World;
}

void prepareGameWorld(eng::World& world);
