// Setting up drawing and animation for a World.
//
//   eng::registerRenderComponents(registry);   // "Camera", "Sprite", "WorldText", "Animator"
//   eng::Graphics& g = eng::installRender(world); // Graphics (window unless headless) + Animations
//   ...install the screen UI after this, so it draws on top of the world...
//   eng::DesktopLoop loop(world, g);            // windowed runs only
//   loop.run();
#pragma once

#include <filesystem>

#include "platform/registry.h"

namespace eng {

class World;
class Graphics;

void registerRenderComponents(Registry& registry);
// Adds Graphics and Animations to the World, in that order; returns the Graphics.
// `rendererMemo`: where Graphics keeps which renderer this machine draws with (empty: nowhere).
Graphics& installRender(World& world, const std::filesystem::path& rendererMemo = {});

}  // namespace eng
