// The game's component classes, by the names scenes and templates use for them.
#pragma once

#include "platform/registry.h"

void registerGameComponents(eng::Registry& registry);

// One registration function per group of components; each lives beside its group.
void registerHeroComponents(eng::Registry& registry);
void registerBubbleComponents(eng::Registry& registry);
void registerShooterComponents(eng::Registry& registry);
void registerWalkerComponents(eng::Registry& registry);
void registerLevelComponents(eng::Registry& registry);
void registerMenuComponents(eng::Registry& registry);
void registerStoryComponents(eng::Registry& registry);
void registerPropComponents(eng::Registry& registry);
