/*
 * Registers the render component types under fixed string names, and separately adds the drawing
 * and animation systems to a World.
 */
#include "platform/render/render.h"

#include <memory>

#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/sprite.h"
#include "platform/render/world_text.h"
#include "platform/world.h"

namespace eng {

void registerRenderComponents(Registry& registry) {
  registry.add<Camera>("Camera");
  registry.add<Sprite>("Sprite");
  registry.add<WorldText>("WorldText");
  registry.add<Animator>("Animator");
}

Graphics& installRender(World& world, const std::filesystem::path& rendererMemo) {
  // Ownership goes to the World with the unique_ptr, so the reference returned must not outlive
  // it.
  Graphics& g = world.addSystem(std::make_unique<Graphics>(world, rendererMemo));
  world.addSystem(std::make_unique<Animations>(world));
  return g;
}

}  // namespace eng
