// A chest: it holds a batch of drops (or several batches, one second apart) and opens
// when the Hero comes within 3 units. A chest placed in a level picks one of the built-in
// item tables by ItemsType; a defeated enemy with a chest table throws one and fills in
// the drops, the item rows and the extra batches before the chest's first frame.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/reward.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/render/sprite.h"

class ChestController : public eng::Component {
 public:
  eng::Ref<eng::Object> goPlayer;  // the Hero
  eng::Ref<eng::Sprite> sr;
  // A chest throws at most this many drops a batch and this many extra batches: a
  // mistyped count in a map must not fill the level with thousands of bodies.
  static constexpr int32_t kMostRewards = 100;
  static constexpr int32_t kMostBatches = 10;
  int32_t NumberOfRewards = 0;  // drops per batch
  std::vector<Item> Items;      // the item rows rolled for each drop
  int32_t RewardsMultiply = 0;  // extra batches
  int32_t ItemsType = 0;        // a built-in item table, 1 to 5; 0 keeps Items

  // Throws one batch in a fan from left to right; also the delayed call "ThrowRewards".
  void ThrowRewards();
  bool IsOpen() const { return !Run1; }

  // The built-in item rows of a table number, empty for any other number.
  static std::vector<Item> ItemTable(int32_t itemsType);

  // What it makes and shows during play (checked when a scene with it loads).
  static std::vector<std::string> Spawns();
  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.spawns(ChestController::Spawns());
    c.field("NumberOfRewards", &C::NumberOfRewards, "drops per batch");
    c.field("RewardsMultiply", &C::RewardsMultiply, "extra batches, one second apart");
    c.field("ItemsType", &C::ItemsType, "built-in item table 1 to 5; 0 keeps the given rows");
    c.op("ThrowRewards", &C::ThrowRewards);
  }

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  bool Run1 = true;  // still closed
};
