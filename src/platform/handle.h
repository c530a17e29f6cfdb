// Handles: an index plus a generation that read as empty once their target is removed.
// Nothing in the game keeps a raw pointer to a scene object or component across frames;
// it keeps a Ref<T> and tests it ("if it still exists") before use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

class Object;
class Component;
class World;

struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live slot
  constexpr bool operator==(const Handle&) const = default;
};

// Slot table of live objects and components. Owned by the World.
class HandleTable {
 public:
  Handle add(void* target);
  void remove(Handle h);
  void* get(Handle h) const {
    if (h.index >= slots.size()) return nullptr;
    const Slot& s = slots[h.index];
    return s.generation == h.generation ? s.target : nullptr;
  }
  size_t liveCount() const { return slots.size() - freeList.size(); }

 private:
  struct Slot {
    void* target = nullptr;
    uint32_t generation = 0;
  };
  std::vector<Slot> slots;
  std::vector<uint32_t> freeList;
};

const HandleTable& handleTableOf(const World& w);
Handle handleOf(const Object& o);
Handle handleOf(const Component& c);
World& worldOf(const Object& o);
World& worldOf(const Component& c);

// A reference to an Object or a Component that reads as empty (nullptr) once its target
// has been removed at the end of a frame, or after its scene was unloaded.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit on purpose, `Ref<Object> r = obj;`
    if (target) {
      world = &worldOf(*target);
      handle = handleOf(*target);
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    if (!world) return nullptr;
    void* p = handleTableOf(*world).get(handle);
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, Object>) {
      return static_cast<Object*>(p);
    } else {
      return static_cast<T*>(static_cast<Component*>(p));
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return world == o.world && handle == o.handle; }
  void reset() { world = nullptr; handle = {}; }

 private:
  World* world = nullptr;
  Handle handle;
};

}  // namespace eng
