/*
 * Keeps the save notice as a root object that every call finds again by name, so no pointer to it
 * is held between calls. Showing makes the root if there is none, switches it on and sets its
 * text. Hiding only switches it off, so the next show uses the same object again.
 */
#include "ui/save_notice.h"

#include "platform/object.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "ui/screen_notice.h"

namespace {
constexpr const char* kNoticeName = "SaveNotice";
constexpr int kSortOrder = 1200;        // above the fader and the missing-scene notice
constexpr float kFontSize = 40;         // reference pixels
constexpr float kBandHeight = 170;      // reference pixels, room for three lines
constexpr float kTopMargin = 200;       // reference pixels below the top, under the corner buttons
constexpr float kTextInset = 36;        // reference pixels inside the band
constexpr float kSideMargin = 0.1f;     // of the screen's width on each side, clear of the corner buttons
const eng::Color kBandColor{0.12f, 0.06f, 0.02f, 0.85f};
const eng::Color kTextColor{1, 0.93f, 0.75f, 1};

eng::Object* noticeRoot(eng::World& world) {
  // A root already marked for destruction is passed over, so a show at that moment makes a new
  // notice instead of writing to one about to go.
  for (auto& root : world.roots())
    if (root->name() == kNoticeName && !root->destroyRequested()) return root.get();
  return nullptr;
}

eng::Label* noticeLabel(eng::Object& root) {
  eng::Object* text = root.find("Band/Text");
  return text ? text->get<eng::Label>() : nullptr;
}

eng::Object& makeNotice(eng::World& world) {
  // The side anchors are 0.1 and 0.9, so on a canvas 1000 units wide the band runs from 100 to
  // 900.
  eng::Label& label = makeNoticeBand(world, kNoticeName, kSortOrder,
                                     NoticeBand{.anchorMin = {kSideMargin, 1},
                                                .anchorMax = {1 - kSideMargin, 1},
                                                .pivot = {0.5f, 1},
                                                .position = {0, -kTopMargin},
                                                .height = kBandHeight,
                                                .textInset = kTextInset,
                                                .color = kBandColor});
  label.fontSize = kFontSize;
  label.color = kTextColor;
  // The label sits at root/Band/Text, so the root is two parents up; this and the path in
  // noticeLabel must follow the nesting makeNoticeBand builds.
  eng::Object& root = *label.object().parent()->parent();
  root.keepAcrossScenes();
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
  // A hidden notice still holds its last text, so the active flag decides whether that text
  // counts.
  eng::Label* label = root && root->activeSelf() ? noticeLabel(*root) : nullptr;
  return label ? label->text : std::string();
}
