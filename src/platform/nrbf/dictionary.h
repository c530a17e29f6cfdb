#pragma once

// The serialized form of .NET's System.Collections.Generic.Dictionary`2, as
// the BinaryFormatter writes it (checked against the Mono runtime): a system
// class record with the members Version (Int32), Comparer (a member-less
// GenericEqualityComparer`1 record), HashSize (Int32) and, once the
// dictionary has ever held an entry, KeyValuePairs: a one-dimensional
// BinaryArray of KeyValuePair`2 records with the members "key" and "value".
// The comparer and the pairs follow the dictionary in the stream, by
// reference; the pairs sit inline in the array, the first carrying the
// class metadata and the others ClassWithId records pointing back at it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/nrbf/document.h"
#include "platform/nrbf/writer.h"

namespace eng::nrbf {

// "System.Int32" -> "System.Int32, mscorlib, Version=4.0.0.0, ..." (the core
// library's identity that .NET puts into type names).
std::string coreLibraryTypeName(std::string_view fullName);

// A generic type name split into its base ("System.Collections.Generic.
// Dictionary`2") and its arguments without their assembly ("System.Int32").
struct GenericName {
  std::string base;
  std::vector<std::string> arguments;
};
std::optional<GenericName> parseGenericName(std::string_view typeName);

// Version counts the changes made to the dictionary; HashSize is the size of
// its bucket table, 0 until the first entry arrives. A reader that finds
// HashSize 0 takes the dictionary as never filled.
struct DictionaryState {
  std::int32_t version = 0;
  std::int32_t hashSize = 0;
};

struct DictionaryContent {
  DictionaryState state;
  std::vector<std::pair<Value, Value>> pairs;  // in stream order, as read
};

// .NET's bucket-table sizes: the first prime of its table at or above
// `atLeast`, and the size it grows to from `current` when the table is full.
std::int32_t hashPrime(std::int32_t atLeast);
std::int32_t expandedHashSize(std::int32_t current);

// Reads and writes one Dictionary<K, V>, given .NET's names of K and V and
// how a pair's members hold them (a Primitive type, or String).
class DictionaryForm {
 public:
  DictionaryForm(std::string_view keyType, std::string_view valueType, MemberType keyMember,
                 MemberType valueMember);

  // The full type name, for the member types of the class that holds it.
  const std::string& typeName() const { return dictionaryName; }

  // Null gives nothing. Pairs whose key or value does not have the declared
  // kind are left for the caller to refuse; a dictionary of other types, a
  // missing Version or HashSize, a negative HashSize, a HashSize above 0
  // without KeyValuePairs (.NET refuses it too), or pairs that are not
  // KeyValuePair records are a FormatError naming `what`. Pairs under a
  // HashSize of 0, which .NET would drop unread, are kept.
  std::optional<DictionaryContent> read(const Document& doc, const Value& value,
                                        std::string_view what) const;

  // In the serializer's order: the dictionary record, later its comparer,
  // then the pairs array (when `pairsId` is given) with each pair record
  // followed by its key and value.
  void writeRecord(Writer& w, std::int32_t id, DictionaryState state, std::int32_t comparerId,
                   std::optional<std::int32_t> pairsId) const;
  void writeComparer(Writer& w, std::int32_t id) const;
  void writePairsArray(Writer& w, std::int32_t id, std::int32_t count) const;
  void writePair(Writer& w, std::int32_t id) const;

 private:
  std::vector<std::string> typeArguments;
  std::string dictionaryName;
  ClassLayout filled;       // with KeyValuePairs
  ClassLayout neverFilled;  // without
  ClassLayout comparer;
  ClassLayout pair;
  MemberType pairElement;
};

}  // namespace eng::nrbf
