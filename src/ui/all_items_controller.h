// The item bar: the potions the Hero holds, each an image whose fill shows the time left.
// It owns the held items, their effects on the Hero and their timers, and writes the time
// left of every potion into the save, so a potion outlives the level and the game.
//
// AddItem is the one way to give the Hero a potion. Callers find the bar by name:
// "AllItems" first, then "AllItemsLeft" (the one the level overlay shows).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/ui/image.h"

class AllItemsController : public eng::Component {
 public:
  using ItemImages = std::vector<std::pair<std::string, eng::Ref<eng::Object>>>;

  // Item name -> its image on the bar, in the order the items were added.
  ItemImages Items;

  // Shows the item with `fillAmount` left (0..1), applies its effect and starts its timer;
  // with `save` the fraction also goes into the save. An item already held is removed
  // first and comes back at the end of the bar.
  void AddItem(const std::string& name, float fillAmount, bool save);
  // Removes the item and undoes its effect; with `save` it leaves the save too.
  void RemoveItem(const std::string& name, bool save);
  // Shows the items of the save with their saved fractions.
  void LoadItems();
  void AddItemEffect(const std::string& name);
  void RemoveItemEffect(const std::string& name);
  // Lays the images out in a row below the bar's top.
  void UpdatePosition();
  // The item's timer: every `delay` (then every) second the fill drops by 1/60 and the
  // save follows; an empty item is removed.
  eng::Routine UpdateImage(std::string name, eng::Ref<eng::Image> img, float delay);

  // The bar by the names callers look for, or nullptr.
  static AllItemsController* find(eng::World& world);
  bool holds(const std::string& name) const;
  // The fill of a held item's image, or nothing.
  eng::Image* imageOf(const std::string& name) const;

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.op("LoadItems", &C::LoadItems);
    c.op("UpdatePosition", &C::UpdatePosition);
  }

 protected:
  void onFirstFrame() override;

 private:
  ItemImages::iterator findItem(const std::string& name);
};
