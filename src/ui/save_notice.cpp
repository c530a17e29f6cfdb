#include "ui/save_notice.h"

#include "platform/object.h"
#include "platform/ui/ui.h"
#include "platform/world.h"

namespace {
constexpr const char* kNoticeName = "SaveNotice";
constexpr int kSortOrder = 1200;        // above the fader and the missing-scene notice
constexpr float kFontSize = 40;         // reference pixels
constexpr float kBandHeight = 170;      // reference pixels, room for three lines
constexpr float kTopMargin = 200;       // reference pixels below the top, under the corner buttons
constexpr float kTextInset = 36;        // reference pixels inside the band
constexpr float kSideMargin = 0.08f;    // of the screen's width on each side
const eng::Color kBandColor{0.12f, 0.06f, 0.02f, 0.85f};
const eng::Color kTextColor{1, 0.93f, 0.75f, 1};

eng::Object* noticeRoot(eng::World& world) {
  for (auto& root : world.roots())
    if (root->name() == kNoticeName && !root->destroyRequested()) return root.get();
  return nullptr;
}

eng::Label* noticeLabel(eng::Object& root) {
  eng::Object* text = root.find("Band/Text");
  return text ? text->get<eng::Label>() : nullptr;
}

eng::Object& makeNotice(eng::World& world) {
  eng::Object& root = world.createObject(kNoticeName);
  root.keepAcrossScenes();
  root.add<eng::Canvas>().sortOrder = kSortOrder;
  eng::Object& band = world.createObject("Band", &root);
  auto& bandRect = band.add<eng::UiRect>();
  bandRect.anchorMin = {kSideMargin, 1};
  bandRect.anchorMax = {1 - kSideMargin, 1};
  bandRect.pivot = {0.5f, 1};
  bandRect.anchoredPosition = {0, -kTopMargin};
  bandRect.sizeDelta = {0, kBandHeight};
  auto& bandImage = band.add<eng::Image>();
  bandImage.color = kBandColor;
  bandImage.catchesTouches = false;
  eng::Object& text = world.createObject("Text", &band);
  auto& textRect = text.add<eng::UiRect>();
  textRect.anchorMin = {0, 0};
  textRect.anchorMax = {1, 1};
  textRect.sizeDelta = {-2 * kTextInset, 0};
  auto& label = text.add<eng::Label>();
  label.fontSize = kFontSize;
  label.color = kTextColor;
  return root;
}
}  // namespace

void showSaveNotice(eng::World& world, const std::string& text) {
  eng::Object* root = noticeRoot(world);
  if (!root) root = &makeNotice(world);
  root->setActive(true);
  if (eng::Label* label = noticeLabel(*root)) label->text = text;
}

void hideSaveNotice(eng::World& world) {
  if (eng::Object* root = noticeRoot(world)) root->setActive(false);
}

std::string saveNoticeText(eng::World& world) {
  eng::Object* root = noticeRoot(world);
  eng::Label* label = root && root->activeSelf() ? noticeLabel(*root) : nullptr;
  return label ? label->text : std::string();
}
