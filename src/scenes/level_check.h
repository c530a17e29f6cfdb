// The level checker: `sudsword check-levels [--assets DIR] [Level<N> ...]`.
//
// For every assets/levels/Level<N>.tmj (or the levels named), the level scene is composed
// and built as the game would build it, and checked for what a level needs: the named
// objects of a level scene ("Player", "SceneControl", the walls "LevelSpliterLeft",
// "LevelSpliterRight" and "LevelSpliterTop", "ImgBackground" with a picture, "Fader",
// "ArrowRight"); walls that close the level (the side walls reach from the floor to the
// ceiling, the ceiling spans them, a floor runs between them); the level table's number
// of enemies, each a complete enemy parent object standing on ground between the walls;
// the Hero's walk-in on ground from InitPosition, outside the left wall, to StartPosition
// inside it; ground to walk out on beyond the right wall; props that work: a sign with
// its text, a chest with its own item table (1 to 5) and drops to throw, a fairy whose
// drop point and last point lie inside the map, a bridge over water with a bank at each
// end, a raft drifting left over water all the way. Enemies that scripts or
// summoners add at run time raise the level's count themselves, so the scene holds
// exactly the table's number. Every enemy kind's template is built once as well and
// checked as a placed enemy is, so a kind no level places yet cannot hide a fault.
//
// Each sound level is reported on `out`; each fault on `err` as "Level<N>: what is
// wrong" (a kind's as "Prefabs/Characters/<Kind>: what is wrong"). Exit code 0 when every level is sound, 1 when any has a fault, 2 for a bad
// command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace eng {
class World;
}

int runLevelCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The faults of one level (none when it is sound), checked in a World with every engine
// and game component registered and no subsystems.
std::vector<std::string> CheckLevel(eng::World& world, const std::string& sceneName);
