// Telling the player plainly about a scene this build does not have (a level past the
// last one made, or the menu): a line of text across the middle of the screen, over
// everything else, instead of a silent jump or a crash.
#pragma once

#include <string>

class SceneSwitcher;

namespace eng {
class Component;
class World;
}  // namespace eng

// Shows `text` on the screen notice, making it on first use.
void showScreenNotice(eng::World& world, const std::string& text);
// The text of the notice shown now, empty when there is none.
std::string screenNoticeText(eng::World& world);

// Goes on to the next level at once. When the build has no such level, the level stays,
// the notice says so for 2 s and then the menu opens; without a menu the notice stays up.
// The wait runs on `owner`. Returns whether the next level is being loaded.
bool goToNextLevelOrSayMissing(eng::Component& owner, SceneSwitcher& switcher);
// Goes to the menu at once; without a menu in the build says so and returns false.
bool goToMenuOrSayMissing(eng::World& world, SceneSwitcher& switcher);
