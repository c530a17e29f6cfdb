// Telling the player plainly about a scene this build does not have (a level past the
// last one made, or the menu): a line of text across the middle of the screen, over
// everything else, instead of a silent jump or a crash.
#pragma once

#include <string>

#include "platform/math.h"

class SceneSwitcher;

namespace eng {
class Component;
class Label;
class World;
}  // namespace eng

// Where a notice's band of text sits on its canvas (reference pixels, anchors as UiRect's).
struct NoticeBand {
  eng::Vec2 anchorMin{0, 0.5f};
  eng::Vec2 anchorMax{1, 0.5f};
  eng::Vec2 pivot{0.5f, 0.5f};
  eng::Vec2 position;
  float height = 200;
  float textInset = 0;  // on each side of the text
  eng::Color color{0, 0, 0, 0.7f};
};

// A new root `name` with a canvas of `sortOrder` holding the band "Band" and its label
// "Band/Text"; the band lets touches through. Returns the label.
eng::Label& makeNoticeBand(eng::World& world, const std::string& name, int sortOrder, const NoticeBand& band);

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
