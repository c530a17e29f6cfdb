/*
 * Enters the UI's component types in the given registry, each under its class name;
 * World::classInfoFor searches its registry by C++ type.
 */
#include "platform/registry.h"
#include "platform/ui/touch_size.h"
#include "platform/ui/ui.h"

namespace eng {

void registerUiComponents(Registry& registry) {
  registry.add<Canvas>("Canvas");
  registry.add<UiRect>("UiRect");
  registry.add<Image>("Image");
  registry.add<Label>("Label");
  registry.add<Button>("Button");
  registry.add<TouchSize>("TouchSize");
  registry.add<MenuFocus>("MenuFocus");
}

}  // namespace eng
