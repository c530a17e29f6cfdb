/*
 * Turns the saved record into bytes or JSON and back, and mends loaded values that cannot be
 * played with. The binary path runs through encodePersistentData and decodePersistentData, which
 * the load and save functions wrap with file access. The JSON path runs through toJson and
 * fromJson, while mapFormToJson and applyMapForm carry the maps' change count and table size
 * beside it. Both paths take their member names from the same constants. The decoders fill a local
 * record and throw at the first fault, so a caller gets a whole record or an exception. Loading
 * does not run the repair functions; they are separate steps.
 */
#include "shared/persistent_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <stdexcept>

#include "platform/file_io.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"
#include "shared/utils.h"
#include "shared/variables.h"

namespace {

using eng::Decimal;
using eng::nrbf::BinaryType;
using eng::nrbf::ClassLayout;
using eng::nrbf::DictionaryForm;
using eng::nrbf::Document;
using eng::nrbf::FormatError;
using eng::nrbf::MemberType;
using eng::nrbf::PrimitiveType;
using eng::nrbf::Writer;

constexpr std::string_view kRecordClass = "PersistentData";
// The assembly identity our record carries; readers accept any.
constexpr std::string_view kLibraryName = "Sudsword, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// These names serve as member names in the file, as JSON keys and in error messages, so changing
// one makes existing saves and JSON texts unreadable.
constexpr const char* kIsIntroDisplayed = "IsIntroDisplayed";
constexpr const char* kLevels = "LevelsCompletedWithCoins";
constexpr const char* kItems = "Items";
constexpr const char* kShootInterval = "ShootInterval";
constexpr const char* kMoveSpeed = "MoveSpeed";
constexpr const char* kBubbleDistance = "BubbleDistance";
constexpr const char* kLives = "Lives";

MemberType primitive(PrimitiveType type) {
  MemberType t;
  t.binaryType = BinaryType::Primitive;
  t.primitive = type;
  return t;
}

// Built on first use and then shared by the writer, the reader and recordLayout, so that all three
// agree on the key and value types.
const DictionaryForm& levelsForm() {
  static const DictionaryForm form("System.Int32", "System.Decimal", primitive(PrimitiveType::Int32),
                                   primitive(PrimitiveType::Decimal));
  return form;
}

const DictionaryForm& itemsForm() {
  static const DictionaryForm form("System.String", "System.Single",
                                   MemberType{.binaryType = BinaryType::String},
                                   primitive(PrimitiveType::Single));
  return form;
}

// The serializer numbers the root 1 and its library 2, then every object in
// the order it is first referenced.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

// Names and types are parallel lists: the type at each position belongs to the name at the same
// position. encodePersistentData writes the values in this order without naming them, so a member
// moved here must move there too.
const ClassLayout& recordLayout() {
  static const ClassLayout layout = [] {
    ClassLayout l;
    l.name = kRecordClass;
    l.libraryId = kLibraryId;
    l.memberNames = {kIsIntroDisplayed, kLevels, kItems, kShootInterval,
                     kMoveSpeed, kBubbleDistance, kLives};
    const MemberType single = primitive(PrimitiveType::Single);
    l.memberTypes = {primitive(PrimitiveType::Boolean),
                     {.binaryType = BinaryType::SystemClass, .className = levelsForm().typeName()},
                     {.binaryType = BinaryType::SystemClass, .className = itemsForm().typeName()},
                     single, single, single, primitive(PrimitiveType::Int32)};
    return l;
  }();
  return layout;
}

// The objects a map record points at, written after all the maps.
struct MapRefs {
  std::int32_t comparer = 0;
  std::optional<std::int32_t> pairs;
};

// Writes the map's own record but only reserves ids for its comparer and pairs array. The caller
// writes those objects later under the returned ids, which must be used unchanged or the
// references in this record point nowhere.
template <class Map>
MapRefs writeMapRecord(Writer& w, const DictionaryForm& form, std::int32_t id, const Map& map,
                       std::int32_t& nextId) {
  MapRefs refs;
  refs.comparer = nextId++;
  // A map that never had a bucket table has no pairs member at all.
  if (map.savedState().hashSize != 0) {
    // The test is on the table size, not on the entries: a map that was filled and then cleared
    // keeps its table, so it still gets a pairs array, one of length 0.
    refs.pairs = nextId++;
  }
  form.writeRecord(w, id, map.savedState(), refs.comparer, refs.pairs);
  return refs;
}

// Pairs are value types: the serializer numbers them with negative ids.
void writeLevelPairs(Writer& w, std::int32_t id, const SavedMap<int, Decimal>& map,
                     std::int32_t& nextId) {
  levelsForm().writePairsArray(w, id, static_cast<std::int32_t>(map.size()));
  for (const auto& [level, coins] : map) {
    // The old value of nextId is negated and the counter then moves on, so pairs use up numbers
    // from the same sequence as other objects: with nextId at 9, this pair is -9 and the next one
    // -10.
    levelsForm().writePair(w, -nextId++);
    w.int32(level);
    w.decimal(coins);
  }
}

void writeItemPairs(Writer& w, std::int32_t id, const SavedMap<std::string, float>& map,
                    std::int32_t& nextId) {
  itemsForm().writePairsArray(w, id, static_cast<std::int32_t>(map.size()));
  for (const auto& [name, share] : map) {
    itemsForm().writePair(w, -nextId++);
    // The key string is an object of its own and takes the number after its pair: a pair numbered
    // -10 is followed by the string 11.
    w.objectString(nextId++, name);
    w.single(share);
  }
}

// The stored value must hold exactly the type T. Nothing is converted, so a Double where a Single
// belongs is refused rather than rounded.
template <class T>
T primitiveMember(const Document& doc, const eng::nrbf::ClassObject& record, const char* name,
                  const char* typeName) {
  const auto* v = std::get_if<T>(&doc.requireMember(record, name));
  if (v == nullptr) {
    throw FormatError(record.offset, std::string("the member ") + name + " is not a " + typeName +
                                         " value");
  }
  return *v;
}

SavedMap<int, Decimal> decodeLevels(const Document& doc, const eng::nrbf::ClassObject& record) {
  const auto content = levelsForm().read(doc, doc.requireMember(record, kLevels), kLevels);
  if (!content) {
    // A null map has no bookkeeping to restore, so the result has a change count and a table size
    // of 0.
    return {};
  }
  // The table size has to be in place before the entries are added, because set() picks a size
  // itself when it finds 0 and grows the table when it is full.
  auto map = SavedMap<int, Decimal>::withSavedHashSize(content->state.hashSize);
  for (const auto& [key, value] : content->pairs) {
    const auto* level = std::get_if<std::int32_t>(&key);
    const auto* coins = std::get_if<Decimal>(&value);
    if (level == nullptr || coins == nullptr) {
      throw FormatError(std::string(kLevels) + " holds a pair that is not an Int32 and a Decimal");
    }
    // set() would quietly replace the earlier value, so a repeated key has to be caught before the
    // call.
    if (map.contains(*level)) {
      throw FormatError(std::string(kLevels) + " holds the key " + std::to_string(*level) + " twice");
    }
    map.set(*level, *coins);
  }
  // Comes after the loop because each set() raises the change count: three pairs leave it at 3,
  // and this puts the saved number, say 61, in its place.
  map.setSavedVersion(content->state.version);
  return map;
}

SavedMap<std::string, float> decodeItems(const Document& doc, const eng::nrbf::ClassObject& record) {
  const auto content = itemsForm().read(doc, doc.requireMember(record, kItems), kItems);
  if (!content) {
    return {};
  }
  auto map = SavedMap<std::string, float>::withSavedHashSize(content->state.hashSize);
  for (const auto& [key, value] : content->pairs) {
    const std::string& name = doc.stringAt(key, "a key of Items").text;
    const auto* share = std::get_if<float>(&value);
    if (share == nullptr) {
      throw FormatError(std::string(kItems) + " holds a value that is not a Single");
    }
    if (map.contains(name)) {
      throw FormatError(std::string(kItems) + " holds the key \"" + name + "\" twice");
    }
    map.set(name, *share);
  }
  // As with the levels, the saved count goes in last, or the additions above would be counted on
  // top of it.
  map.setSavedVersion(content->state.version);
  return map;
}

// JSON reading: every fault names its field.
[[noreturn]] void refuseJson(const std::string& field, const std::string& why) {
  // Never returns, which is why callers use their optional or iterator right after the check
  // without an else.
  throw std::invalid_argument(field + ": " + why);
}

// The result refers into the given JSON and is valid only as long as that object lives and is not
// changed.
const nlohmann::ordered_json& field(const nlohmann::ordered_json& json, const char* name) {
  const auto it = json.find(name);
  if (it == json.end()) {
    refuseJson(name, "missing");
  }
  return *it;
}

float floatField(const nlohmann::ordered_json& value, const std::string& name) {
  const auto f = floatFromJson(value);
  if (!f) {
    refuseJson(name, "must be a number within the range of a 32-bit float (or \"NaN\", \"Infinity\", "
                     "\"-Infinity\"), not " + value.dump());
  }
  return *f;
}

int intValue(const nlohmann::ordered_json& value, const std::string& name) {
  // The test is on the stored kind of number, so 7.0 is refused although its value is whole.
  if (!value.is_number_integer()) {
    refuseJson(name, "must be an integer, not " + value.dump());
  }
  // Unsigned numbers are compared as unsigned, since one above the signed 64-bit range would turn
  // negative if read as signed and could slip past the upper limit. 3000000000 is refused here,
  // being more than 2147483647.
  if (value.is_number_unsigned() ? value.get<std::uint64_t>() > INT32_MAX
                                 : value.get<std::int64_t>() < INT32_MIN ||
                                       value.get<std::int64_t>() > INT32_MAX) {
    refuseJson(name, "is beyond the range of a 32-bit integer: " + value.dump());
  }
  return value.get<int>();
}

// Canonical integer text only: "7", "-3", not "07", "+7" or " 7".
std::optional<int> levelKey(const std::string& text) {
  int level = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, level);
  // from_chars accepts some texts that are not canonical, so the number is written back and
  // compared: "07" parses as 7 but writes back as "7" and is refused, as is "-0". The end check
  // catches trailing characters, as in "12x".
  if (ec != std::errc{} || ptr != end || std::to_string(level) != text) {
    return std::nullopt;
  }
  return level;
}

SavedMap<int, Decimal> levelsFromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object()) {
    refuseJson(kLevels, "must be an object of level numbers to decimal texts");
  }
  SavedMap<int, Decimal> map;
  for (const auto& [key, value] : json.items()) {
    const auto level = levelKey(key);
    if (!level) {
      refuseJson(kLevels, "the key \"" + key + "\" is not a level number");
    }
    const std::string name = std::string(kLevels) + "[\"" + key + "\"]";
    if (!value.is_string()) {
      refuseJson(name, "must be a string holding the exact decimal text, such as \"12.5\"");
    }
    std::string why;
    // The amount goes from text straight to Decimal and never through a binary float, so a value
    // such as 0.1 stays exact.
    const auto coins = Decimal::parse(value.get<std::string>(), &why);
    if (!coins) {
      refuseJson(name, why);
    }
    if (map.contains(*level)) {
      refuseJson(kLevels, "the level " + key + " appears twice");
    }
    map.set(*level, *coins);
  }
  return map;
}

SavedMap<std::string, float> itemsFromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object()) {
    refuseJson(kItems, "must be an object of item names to numbers");
  }
  SavedMap<std::string, float> map;
  for (const auto& [key, value] : json.items()) {
    // The name built here carries the key, so a bad share is reported as Items["HastePotion"] and
    // not just as Items.
    map.set(key, floatField(value, std::string(kItems) + "[\"" + key + "\"]"));
  }
  return map;
}

constexpr const char* kVersion = "version";
constexpr const char* kHashSize = "hashSize";

// The bookkeeping of the map, or null when its entries written afresh give the same.
template <class Map>
nlohmann::ordered_json formOf(const Map& map) {
  // The copy receives each entry once, so its change count equals the number of entries. Two
  // entries added once each give 2 on both sides and the result is null; had one value been
  // replaced since, the map would stand at 3 and its numbers would be returned.
  Map fresh;
  for (const auto& [key, value] : map) {
    fresh.set(key, value);
  }
  const auto state = map.savedState();
  if (fresh.savedState().version == state.version && fresh.savedState().hashSize == state.hashSize) {
    return nullptr;
  }
  return {{kVersion, state.version}, {kHashSize, state.hashSize}};
}

// Rebuilds the map with the given table size and the same entries in the same order. The caller's
// map is replaced only at the end, so a refusal leaves it as it was.
template <class Map>
void applyForm(Map& map, const nlohmann::ordered_json& json, const std::string& name) {
  if (!json.is_object() || json.size() != 2 || !json.contains(kVersion) || !json.contains(kHashSize)) {
    refuseJson(name, "must be an object of \"version\" and \"hashSize\"");
  }
  const int version = intValue(json[kVersion], name + "." + kVersion);
  const int hashSize = intValue(json[kHashSize], name + "." + kHashSize);
  auto shaped = Map::withSavedHashSize(hashSize);
  for (const auto& [key, value] : map) {
    shaped.set(key, value);
  }
  // A table too small for the entries shows by growing: with a hashSize of 3, the fourth set()
  // enlarges it and the sizes no longer match. A hashSize of 0 passes only for an empty map.
  // Negative sizes need their own test, because the full-table check in the map never meets them
  // and they would come back unchanged.
  if (hashSize < 0 || shaped.savedState().hashSize != hashSize) {
    refuseJson(name, "a hashSize of " + std::to_string(hashSize) + " cannot hold " +
                         std::to_string(map.size()) + " entries");
  }
  // Set after the entries, since adding them has moved the count.
  shaped.setSavedVersion(version);
  map = std::move(shaped);
}

}  // namespace

std::vector<std::uint8_t> encodePersistentData(const PersistentData& data) {
  Writer w;
  // Ids 1 and 2 belong to the root and its library, so counting starts at 3. When both maps have a
  // table, the levels map is 3, the items map 4, their comparers 5 and 7 and their pairs arrays 6
  // and 8; the first pair is then numbered -9. Any change in the order of these calls shifts the
  // numbers and so the bytes.
  std::int32_t nextId = kLibraryId + 1;
  w.header(kRootId);
  w.library(kLibraryId, kLibraryName);
  w.classRecord(kRootId, recordLayout());
  w.boolean(data.IsIntroDisplayed);
  const std::int32_t levels = nextId++;
  // Refers to an object that is written further down; the map records below must use these same
  // two ids.
  w.reference(levels);
  const std::int32_t items = nextId++;
  w.reference(items);
  w.single(data.ShootInterval);
  w.single(data.MoveSpeed);
  w.single(data.BubbleDistance);
  w.int32(data.Lives);

  // The serializer's queue order: both maps, then what each points at.
  const MapRefs levelRefs = writeMapRecord(w, levelsForm(), levels, data.LevelsCompletedWithCoins, nextId);
  const MapRefs itemRefs = writeMapRecord(w, itemsForm(), items, data.Items, nextId);
  // Comparers and pairs follow in the order their ids were handed out, levels before items.
  levelsForm().writeComparer(w, levelRefs.comparer);
  if (levelRefs.pairs) {
    writeLevelPairs(w, *levelRefs.pairs, data.LevelsCompletedWithCoins, nextId);
  }
  itemsForm().writeComparer(w, itemRefs.comparer);
  if (itemRefs.pairs) {
    writeItemPairs(w, *itemRefs.pairs, data.Items, nextId);
  }
  w.messageEnd();
  return w.take();
}

PersistentData decodePersistentData(std::span<const std::uint8_t> bytes) {
  eng::nrbf::Limits limits;
  // Sets the reader's byte limit to the size that loadPersistentData also applies when it reads
  // the file.
  limits.maxBytes = kMaxSaveFileBytes;
  const Document doc = eng::nrbf::readDocument(bytes, limits);
  const auto& record = doc.rootClass();
  // The class name is checked before any member is looked up, so another program's file is refused
  // for what it is and not for a missing member.
  if (doc.nameOf(record) != kRecordClass) {
    throw FormatError(record.offset, "the root object is a " + std::string(doc.nameOf(record)) +
                                         " record, not " + std::string(kRecordClass));
  }
  PersistentData data;
  data.IsIntroDisplayed = primitiveMember<bool>(doc, record, kIsIntroDisplayed, "Boolean");
  data.LevelsCompletedWithCoins = decodeLevels(doc, record);
  data.Items = decodeItems(doc, record);
  data.ShootInterval = primitiveMember<float>(doc, record, kShootInterval, "Single");
  data.MoveSpeed = primitiveMember<float>(doc, record, kMoveSpeed, "Single");
  data.BubbleDistance = primitiveMember<float>(doc, record, kBubbleDistance, "Single");
  data.Lives = primitiveMember<std::int32_t>(doc, record, kLives, "Int32");
  return data;
}

nlohmann::ordered_json toJson(const PersistentData& data) {
  nlohmann::ordered_json levels = nlohmann::ordered_json::object();
  for (const auto& [level, coins] : data.LevelsCompletedWithCoins) {
    // The JSON type keeps insertion order and the map is walked in slot order, so level 10 stays
    // ahead of level 2 if it was saved that way.
    levels[std::to_string(level)] = coins.toString();
  }
  nlohmann::ordered_json items = nlohmann::ordered_json::object();
  for (const auto& [name, share] : data.Items) {
    items[name] = floatToJson(share);
  }
  nlohmann::ordered_json json;
  json[kIsIntroDisplayed] = data.IsIntroDisplayed;
  json[kLevels] = std::move(levels);
  json[kItems] = std::move(items);
  json[kShootInterval] = floatToJson(data.ShootInterval);
  json[kMoveSpeed] = floatToJson(data.MoveSpeed);
  json[kBubbleDistance] = floatToJson(data.BubbleDistance);
  json[kLives] = data.Lives;
  return json;
}

PersistentData fromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object()) {
    throw std::invalid_argument("a saved game must be a JSON object");
  }
  // Unknown names are refused first and field() refuses missing ones below, which together demand
  // exactly the record's fields. A misspelt "Live" is therefore reported as unknown, not as a
  // missing "Lives".
  for (const auto& [key, value] : json.items()) {
    const auto& names = recordLayout().memberNames;
    if (std::find(names.begin(), names.end(), key) == names.end()) {
      refuseJson(key, "is not a field of the saved game");
    }
  }
  PersistentData data;
  const auto& intro = field(json, kIsIntroDisplayed);
  if (!intro.is_boolean()) {
    refuseJson(kIsIntroDisplayed, "must be true or false, not " + intro.dump());
  }
  data.IsIntroDisplayed = intro.get<bool>();
  // The maps built here carry the bookkeeping of freshly added entries; a saved count and table
  // size come back only through a later applyMapForm.
  data.LevelsCompletedWithCoins = levelsFromJson(field(json, kLevels));
  data.Items = itemsFromJson(field(json, kItems));
  data.ShootInterval = floatField(field(json, kShootInterval), kShootInterval);
  data.MoveSpeed = floatField(field(json, kMoveSpeed), kMoveSpeed);
  data.BubbleDistance = floatField(field(json, kBubbleDistance), kBubbleDistance);
  data.Lives = intValue(field(json, kLives), kLives);
  return data;
}

nlohmann::ordered_json mapFormToJson(const PersistentData& data) {
  nlohmann::ordered_json form = nlohmann::ordered_json::object();
  // A map whose numbers follow from its entries gives null and is left out, so an empty object
  // means that the record's JSON alone is enough.
  if (auto levels = formOf(data.LevelsCompletedWithCoins); !levels.is_null()) {
    form[kLevels] = std::move(levels);
  }
  if (auto items = formOf(data.Items); !items.is_null()) {
    form[kItems] = std::move(items);
  }
  return form;
}

void applyMapForm(PersistentData& data, const nlohmann::ordered_json& json) {
  if (!json.is_object()) {
    throw std::invalid_argument("the maps' form must be an object");
  }
  // Maps not named keep their bookkeeping. Each is changed as it is reached, so when a later key
  // is refused, the maps before it already have their new form.
  for (const auto& [key, value] : json.items()) {
    if (key == kLevels) {
      applyForm(data.LevelsCompletedWithCoins, value, key);
    } else if (key == kItems) {
      applyForm(data.Items, value, key);
    } else {
      refuseJson(key, "is not a map of the saved game");
    }
  }
}

LoadResult loadPersistentData(const std::filesystem::path& path) {
  LoadResult result;
  try {
    const std::vector<std::uint8_t> bytes = eng::readFileBounded(path, kMaxSaveFileBytes);
    result.data = decodePersistentData(bytes);
    result.status = LoadStatus::Loaded;
  } catch (const eng::FileError& e) {
    // Only a file that is not there counts as Missing; one that exists but cannot be opened or is
    // too large is Refused. Both carry a reason, so callers must go by the status and not by
    // whether the reason is empty.
    result.status = e.kind == eng::FileError::Kind::NotFound ? LoadStatus::Missing : LoadStatus::Refused;
    result.reason = e.what();
  } catch (const FormatError& e) {
    result.status = LoadStatus::Refused;
    result.reason = path.string() + " is not a saved game: " + e.what();
  } catch (const std::exception& e) {
    result.status = LoadStatus::Refused;
    result.reason = path.string() + " could not be read: " + e.what();
  }
  if (result.status != LoadStatus::Loaded) {
    // This record has 0 in its numbers, including Lives, and not the Hero's initial values;
    // repairInitialValues and repairBubbleDistance put those in later.
    result.data = PersistentData{};
  }
  return result;
}

void savePersistentData(const std::filesystem::path& path, const PersistentData& data) {
  // The record is encoded in full before the replacement starts, so a failure while encoding does
  // not touch the file.
  eng::replaceFileAtomically(path, encodePersistentData(data));
}

namespace {

// The largest values the Hero's three saved values can meaningfully hold: ten times and
// more what a potion gives. Anything above, at or below 0, NaN or infinite cannot be
// played with (a NaN speed stops the physics) and is treated as the 0 of a new game.
constexpr float kMaxShootInterval = 10;   // seconds between shots
constexpr float kMaxMoveSpeed = 40;       // units a second; more tunnels through walls
constexpr float kMaxBubbleDistance = 10;  // seconds of flight before a bubble grows

bool repairValue(float& value, float max, float initial) {
  // Written as a test for good values because every comparison with NaN is false, which sends NaN
  // on to the replacement. A value too large gets the initial value, not the maximum: a speed of
  // 40 stays, 41 is replaced.
  if (value > 0 && value <= max) {
    return false;
  }
  value = initial;
  return true;
}

// The potions a save can hold; any other name (an edited or foreign file) has no item
// behind it.
constexpr std::array<std::string_view, 3> kPotionNames{"HastePotion", "SpeedPotion", "LongShotPotion"};

}  // namespace

bool repairInitialValues(PersistentData& data) {
  // Both repairs run before the results are combined. Joined directly with ||, a repaired
  // ShootInterval would skip the check of MoveSpeed.
  const bool shoot = repairValue(data.ShootInterval, kMaxShootInterval, Variables::Player::InitialFireSpeed);
  const bool move = repairValue(data.MoveSpeed, kMaxMoveSpeed, Variables::Player::InitialMoveSpeed);
  return shoot || move;
}

bool repairBubbleDistance(PersistentData& data) {
  return repairValue(data.BubbleDistance, kMaxBubbleDistance, Variables::Player::InitialBubbleDistance);
}

float usableMoveSpeed(float saved) {
  // Works on the parameter's own copy, so the record keeps its value and nothing needs saving.
  repairValue(saved, kMaxMoveSpeed, Variables::Player::InitialMoveSpeed);
  return saved;
}

// Changes wait until the loop is over, because erasing an entry empties the slot that the loop's
// references point into; the names are copied for the same reason. From HastePotion 1.5,
// SpeedPotion 0 and an unknown name at 0.5, only HastePotion remains, at 1. A capped share is not
// in the returned list, so an empty list does not mean that nothing changed.
std::vector<std::string> repairItems(PersistentData& data) {
  std::vector<std::string> dropped;
  std::vector<std::pair<std::string, float>> kept;
  for (const auto& [name, share] : data.Items) {
    const bool known = std::find(kPotionNames.begin(), kPotionNames.end(), name) != kPotionNames.end();
    if (!known || !(share > 0)) {  // NaN too
      dropped.push_back(name);
    } else if (share > 1) {
      kept.emplace_back(name, 1.0F);
    }
  }
  for (const std::string& name : dropped) {
    data.Items.erase(name);
  }
  for (const auto& [name, share] : kept) {
    // The key is still there, so set() replaces the value in place and the potion keeps its
    // position.
    data.Items.set(name, share);
  }
  return dropped;
}

std::vector<int> repairCoins(PersistentData& data) {
  std::vector<int> repaired;
  for (const auto& [level, coins] : data.LevelsCompletedWithCoins)
    if (coins.isNegative() && !coins.isZero()) repaired.push_back(level);
  // Only the listed levels are set, so a record without negative coins keeps its change count. A
  // zero with a minus sign is not listed and stays as saved.
  for (int level : repaired) data.LevelsCompletedWithCoins.set(level, eng::Decimal());
  return repaired;
}

bool countsAsProgress(int level) { return level >= 0 && level <= kLastLevel; }

// With the keys 3, 99 and 7 this gives the entry for 7, where highestKey() would give 99. The
// pointer leads into the map and must not be used after the map is changed.
const std::pair<int, eng::Decimal>* furthestProgress(const SavedMap<int, eng::Decimal>& levels) {
  const std::pair<int, eng::Decimal>* best = nullptr;
  for (const auto& entry : levels)
    if (countsAsProgress(entry.first) && (best == nullptr || best->first < entry.first)) best = &entry;
  return best;
}

void resetWhenDying(PersistentData& data) {
  data.ShootInterval = Variables::Player::InitialFireSpeed;
  data.MoveSpeed = Variables::Player::InitialMoveSpeed;
  data.BubbleDistance = Variables::Player::InitialBubbleDistance;
  // Clearing keeps the table size and raises the change count even when there was nothing to
  // remove, so the saved bytes can differ although the potions do not.
  data.Items.clear();
}

// Shares the reset after a death and adds the levels and the lives. Lives must be set here because
// resetWhenDying leaves them alone.
void resetAll(PersistentData& data) {
  data.LevelsCompletedWithCoins.clear();
  resetWhenDying(data);
  data.Lives = 1;
}
