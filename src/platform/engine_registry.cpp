#include "platform/audio/audio.h"
#include "platform/demo/sandbox.h"
#include "platform/physics/physics.h"
#include "platform/registry.h"
#include "platform/render/render.h"
#include "platform/tilemap/tilemap.h"
#include "platform/ui/ui.h"

namespace eng {

// Every engine component class, by the name scenes and templates use for it.
void registerEngineComponents(Registry& registry) {
  registerPhysicsComponents(registry);
  registerRenderComponents(registry);
  registerUiComponents(registry);
  registerAudioComponents(registry);
  registerTilemapComponents(registry);
  registerDemoComponents(registry);
}

}  // namespace eng
