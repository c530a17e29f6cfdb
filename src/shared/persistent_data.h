#pragma once

// The saved game: the record, its file in MS-NRBF as .NET's BinaryFormatter
// writes it, its JSON form for the save inspector, and the loading rules.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/decimal.h"
#include "platform/nrbf/dictionary.h"

// A map that behaves like the .NET dictionaries the save file holds: entries
// come out in the order they were added, except that an entry added after
// removals takes the slot freed last (so a potion removed and added again
// keeps its place in the item bar). It also keeps the two numbers the saved
// form carries: a count of changes and the bucket-table size. Lookups are
// linear; the game's maps hold at most 41 entries.
template <class Key, class Value>
class SavedMap {
 public:
  using Entry = std::pair<Key, Value>;

  class const_iterator {
   public:
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = const Entry*;
    using reference = const Entry&;
    using iterator_category = std::forward_iterator_tag;

    const_iterator() = default;
    reference operator*() const { return **slot; }
    pointer operator->() const { return &**slot; }
    const_iterator& operator++() {
      ++slot;
      skipFree();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const const_iterator& other) const { return slot == other.slot; }

   private:
    friend class SavedMap;
    using Slot = typename std::vector<std::optional<Entry>>::const_iterator;
    const_iterator(Slot at, Slot stop) : slot(at), end(stop) { skipFree(); }
    void skipFree() {
      while (slot != end && !slot->has_value()) {
        ++slot;
      }
    }
    Slot slot;
    Slot end;
  };

  SavedMap() = default;

  // An empty map as .NET rebuilds one from a save: its bucket table sized as
  // saved; the entries are then added in the saved order.
  static SavedMap withSavedHashSize(std::int32_t hashSize) {
    SavedMap map;
    map.buckets = hashSize;
    return map;
  }
  void setSavedVersion(std::int32_t savedVersion) { version = static_cast<std::uint32_t>(savedVersion); }
  eng::nrbf::DictionaryState savedState() const {
    return {static_cast<std::int32_t>(version), buckets};
  }

  const_iterator begin() const { return {slots.begin(), slots.end()}; }
  const_iterator end() const { return {slots.end(), slots.end()}; }
  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }

  const Value* find(const Key& key) const {
    for (const auto& slot : slots) {
      if (slot && slot->first == key) {
        return &slot->second;
      }
    }
    return nullptr;
  }
  Value* find(const Key& key) { return const_cast<Value*>(std::as_const(*this).find(key)); }
  bool contains(const Key& key) const { return find(key) != nullptr; }

  // Adds the entry, or replaces the value of an existing key in its place.
  void set(const Key& key, Value value) {
    ++version;
    if (Value* existing = find(key)) {
      *existing = std::move(value);
      return;
    }
    slots.at(freeSlot()) = Entry{key, std::move(value)};
    ++count;
  }

  bool erase(const Key& key) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (slots[i] && slots[i]->first == key) {
        slots[i].reset();
        freed.push_back(i);
        --count;
        ++version;
        return true;
      }
    }
    return false;
  }

  // Keeps the bucket table, as .NET does.
  void clear() {
    slots.clear();
    freed.clear();
    count = 0;
    ++version;
  }

  // The entry with the greatest key; nullptr when the map is empty.
  const Entry* highestKey() const {
    const Entry* best = nullptr;
    for (const Entry& e : *this) {
      if (best == nullptr || best->first < e.first) {
        best = &e;
      }
    }
    return best;
  }

  // Same entries in the same order.
  friend bool operator==(const SavedMap& a, const SavedMap& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  std::size_t freeSlot() {
    if (!freed.empty()) {
      const std::size_t slot = freed.back();
      freed.pop_back();
      return slot;
    }
    if (buckets == 0) {
      buckets = eng::nrbf::hashPrime(0);
    }
    if (slots.size() == static_cast<std::size_t>(buckets)) {
      buckets = eng::nrbf::expandedHashSize(buckets);
    }
    slots.emplace_back();
    return slots.size() - 1;
  }

  std::vector<std::optional<Entry>> slots;
  std::vector<std::size_t> freed;  // slots of removed entries, reused last-freed first
  std::size_t count = 0;
  std::uint32_t version = 0;
  std::int32_t buckets = 0;
};

// The saved record. Field names, order and types are those of the file.
struct PersistentData {
  bool IsIntroDisplayed = false;
  SavedMap<int, eng::Decimal> LevelsCompletedWithCoins;
  SavedMap<std::string, float> Items;
  float ShootInterval = 0;
  float MoveSpeed = 0;
  float BubbleDistance = 0;
  int Lives = 0;

  friend bool operator==(const PersistentData&, const PersistentData&) = default;
};

// A save file is never larger than this; a bigger file is refused unread.
inline constexpr std::size_t kMaxSaveFileBytes = std::size_t{1} << 20;

// The file's bytes: one MS-NRBF stream whose root is a PersistentData record,
// byte for byte as the .NET BinaryFormatter writes the same record.
std::vector<std::uint8_t> encodePersistentData(const PersistentData& data);

// Reads a stream as the .NET BinaryFormatter would, with any library name; a
// null map reads as an empty one. Throws eng::nrbf::FormatError for anything
// else: malformed streams, a root that is not PersistentData, members of
// other types (Double instead of Single, ...), repeated map keys.
PersistentData decodePersistentData(std::span<const std::uint8_t> bytes);

// The inspector's form: {"IsIntroDisplayed": true, "LevelsCompletedWithCoins":
// {"1": "12.5"}, "Items": {"HastePotion": 0.5}, "ShootInterval": 0.5, ...},
// fields in record order, map entries in their saved order, decimals as
// strings of their exact text, floats as numbers that read back as the same
// float.
nlohmann::ordered_json toJson(const PersistentData& data);

// The reverse, strict: exactly the seven fields, each of its type; level keys
// as integer text, decimals as strings of decimal text. Throws
// std::invalid_argument naming the field and the fault.
PersistentData fromJson(const nlohmann::ordered_json& json);

// The maps' bookkeeping that their entries alone do not give (a count of
// changes and the bucket-table size, both in the file): an object
// {"Items": {"version": 61, "hashSize": 3}} naming only the maps whose
// bookkeeping differs from what writing their entries afresh gives; empty for
// most saves. The inspector prints it beside the record so that what it
// prints writes back to the same bytes.
nlohmann::ordered_json mapFormToJson(const PersistentData& data);

// Gives the maps of `data` the bookkeeping `json` names. Throws
// std::invalid_argument naming the map and the fault (a table too small for
// its entries, numbers that are not 32-bit integers, an unknown map).
void applyMapForm(PersistentData& data, const nlohmann::ordered_json& json);

enum class LoadStatus {
  Loaded,
  Missing,  // no file: a new game, nothing wrong
  Refused,  // unreadable or not a save: a new game, the file will be overwritten
};

struct LoadResult {
  PersistentData data;
  LoadStatus status = LoadStatus::Missing;
  std::string reason;  // why it was not loaded
};

// Never throws: anything but a good save gives the new-game record.
LoadResult loadPersistentData(const std::filesystem::path& path);

// Replaces the file atomically: a failed write leaves the previous save
// whole. Throws eng::FileError with the reason.
void savePersistentData(const std::filesystem::path& path, const PersistentData& data);

// The Hero's first-frame rule: a ShootInterval or MoveSpeed of 0 becomes its
// initial value, and so does one that cannot be played with (NaN, infinite,
// negative, absurdly large). Returns whether anything changed (then the caller
// saves).
bool repairInitialValues(PersistentData& data);

// The first fired bubble's rule, the same for BubbleDistance.
bool repairBubbleDistance(PersistentData& data);

// The walking speed a saved MoveSpeed gives: itself, or the initial speed
// where the first-frame rule would replace it.
float usableMoveSpeed(float saved);

// Removes the potions no item stands for (an unknown name, a share that is not
// above 0) and caps a share above 1 at 1. Returns the names removed.
std::vector<std::string> repairItems(PersistentData& data);
// A purse below nothing (an edited save) is played as an empty one; returns the levels
// whose coins were set to 0.
std::vector<int> repairCoins(PersistentData& data);

// The last level of the game. A save may hold entries under keys no level has (an edited
// file): they are kept as they are, so the file reads back the same, but count for no
// progress. Key 0 counts: the market writes it for a potion bought in level 1 before it
// was done.
inline constexpr int kLastLevel = 40;
bool countsAsProgress(int level);
// The entry of the furthest level reached, among the keys that count; null when none.
const std::pair<int, eng::Decimal>* furthestProgress(const SavedMap<int, eng::Decimal>& levels);

// A new game (start over, play again): completed levels and potions cleared,
// the Hero's three values back to their initial values, one life;
// IsIntroDisplayed stays as it is.
void resetAll(PersistentData& data);

// After a death: potions cleared and the Hero's three values back to their
// initial values; completed levels and their coins stay.
void resetWhenDying(PersistentData& data);
