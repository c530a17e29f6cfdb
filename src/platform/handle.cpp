#include "platform/handle.h"

namespace eng {

Handle HandleTable::add(void* target) {
  uint32_t index;
  if (!freeList.empty()) {
    index = freeList.back();
    freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  Slot& s = slots[index];
  s.target = target;
  ++s.generation;  // starts at 1, so a default Handle never matches
  return {index, s.generation};
}

void HandleTable::remove(Handle h) {
  if (h.index >= slots.size() || slots[h.index].generation != h.generation) return;
  Slot& s = slots[h.index];
  s.target = nullptr;
  ++s.generation;  // any Ref still holding the old generation now reads empty
  freeList.push_back(h.index);
}

}  // namespace eng
