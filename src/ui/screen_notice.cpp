/*
 * Builds the band of text for on-screen notices and guards the moves to the next level and to the
 * menu. Both moves ask the world whether the target scene exists before they touch the switcher;
 * if it does not, they show the screen notice instead. That notice is found by name among the root
 * objects, so a second message replaces the text of the first rather than stacking another band on
 * it.
 */
#include "ui/screen_notice.h"

#include "platform/component.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "shared/scene_switcher.h"
#include "shared/variables.h"

namespace {
constexpr const char* kNoticeName = "ScreenNotice";
constexpr int kSortOrder = 1100;            // above the fader, so a fade does not hide it
constexpr float kFontSize = 72;             // reference pixels
constexpr float kBandHeight = 200;          // reference pixels
constexpr float kSecondsBeforeMenu = 2;     // real seconds: shown even while paused
const eng::Color kBandColor{0, 0, 0, 0.7f};

eng::Label* noticeLabel(eng::World& world) {
  for (auto& root : world.roots())
    if (root->name() == kNoticeName && !root->destroyRequested())
      if (eng::Object* text = root->find("Band/Text")) return text->get<eng::Label>();
  return nullptr;
}

eng::Label& makeNotice(eng::World& world) {
  eng::Label& label = makeNoticeBand(world, kNoticeName, kSortOrder, NoticeBand{.height = kBandHeight, .color = kBandColor});
  label.fontSize = kFontSize;
  label.bold = true;
  return label;
}

eng::Routine menuAfterNotice(eng::World* world) {
  co_await eng::waitRealtime(kSecondsBeforeMenu);
  // The routine builds its own switcher from the world, so it does not depend on the caller's
  // still being there after the wait.
  SceneSwitcher switcher(*world);
  if (world->sceneExists(switcher.SCENE_MENU)) switcher.GoToMenu();
}
}  // namespace

eng::Label& makeNoticeBand(eng::World& world, const std::string& name, int sortOrder, const NoticeBand& band) {
  eng::Object& root = world.createObject(name);
  root.add<eng::Canvas>().sortOrder = sortOrder;
  eng::Object& bandObject = world.createObject("Band", &root);
  auto& bandRect = bandObject.add<eng::UiRect>();
  bandRect.anchorMin = band.anchorMin;
  bandRect.anchorMax = band.anchorMax;
  bandRect.pivot = band.pivot;
  bandRect.anchoredPosition = band.position;
  // Sizes are added to the span between the anchors: 0 makes the band exactly as wide as that
  // span, and with both vertical anchors at the same height, band.height is its whole height.
  bandRect.sizeDelta = {0, band.height};
  auto& bandImage = bandObject.add<eng::Image>();
  bandImage.color = band.color;
  bandImage.catchesTouches = false;
  eng::Object& text = world.createObject("Text", &bandObject);
  auto& textRect = text.add<eng::UiRect>();
  textRect.anchorMin = {0, 0};
  textRect.anchorMax = {1, 1};
  // The text spans the band less the inset on both sides, so an inset of 36 makes it 72 narrower.
  textRect.sizeDelta = {-2 * band.textInset, 0};
  return text.add<eng::Label>();
}

void showScreenNotice(eng::World& world, const std::string& text) {
  eng::Label* label = noticeLabel(world);
  if (!label) label = &makeNotice(world);
  label->text = text;
  eng::logLine(text);
}

std::string screenNoticeText(eng::World& world) {
  eng::Label* label = noticeLabel(world);
  return label ? label->text : std::string();
}

bool goToNextLevelOrSayMissing(eng::Component& owner, SceneSwitcher& switcher) {
  eng::World& world = owner.world();
  int next = Variables::Levels::CurrentLevel + 1;
  // The check must come before the switch: in level 3 it looks for level 4's scene and leaves
  // level 3 running if there is none.
  if (world.sceneExists(switcher.LevelSceneName(next))) {
    switcher.GoToNextLevel();
    return true;
  }
  showScreenNotice(world, "Level " + std::to_string(next) + " is not built yet");
  // This only starts the wait; the function returns false at once, while the notice is still up.
  owner.startRoutine(menuAfterNotice(&world));
  return false;
}

bool goToMenuOrSayMissing(eng::World& world, SceneSwitcher& switcher) {
  if (!world.sceneExists(switcher.SCENE_MENU)) {
    showScreenNotice(world, "The menu is not built yet");
    return false;
  }
  switcher.GoToMenu();
  return true;
}
