#include "objects/small_bubble_controller.h"

#include "platform/object.h"
#include "platform/world.h"
#include "shared/game_data.h"
#include "shared/variables.h"

namespace {
constexpr const char* kBigBubble = "Prefabs/Objects/BigBubble";
}

std::vector<std::string> SmallBubbleController::Spawns() { return {kBigBubble}; }

// A fresh save holds a range of 0: the first bubble fired sets and saves the initial one.
// Without a saved game (a scene that has none) the bubble flies the initial range.
void SmallBubbleController::onFirstFrame() {
  float range = Variables::Player::InitialBubbleDistance;
  if (GameData* data = GameData::Data) {
    if (repairBubbleDistance(*data)) data->Save();
    range = data->BubbleDistance;
  }
  startRoutine(CreateBigBubble(range));
}

eng::Routine SmallBubbleController::CreateBigBubble(float delayTime) {
  co_await eng::wait(delayTime);
  world().instantiate(kBigBubble, object().position());
  object().destroy();
}
