#include "platform/registry.h"

namespace eng {

// Every engine component class, by the name scenes and templates use for it.
void registerEngineComponents(Registry& registry) {
  (void)registry;
}

}  // namespace eng
