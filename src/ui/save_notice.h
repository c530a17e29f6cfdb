// Telling the player about the saved game in words: a band across the top of the screen,
// over every scene and the fader, that lets touches through to the controls beneath. It
// stays across scene changes until hidden (GameData hides it after a few seconds).
#pragma once

#include <string>

namespace eng {
class World;
}  // namespace eng

// Shows `text` on the save notice, making it on first use.
void showSaveNotice(eng::World& world, const std::string& text);
void hideSaveNotice(eng::World& world);
// The text of the notice shown now, empty when none is shown.
std::string saveNoticeText(eng::World& world);
