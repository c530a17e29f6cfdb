#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/decimal.h"
#include "platform/nrbf/document.h"

namespace eng::nrbf {

// Writes an MS-NRBF stream record by record. The caller gives the records in
// stream order and, after a class record, its member values in the layout's
// order: raw primitives for Primitive members, a record (reference, null,
// string or an object written inline) for the others. The writer does not
// check that sequence; the reader does, and the tests read back what is
// written.
class Writer {
 public:
  void header(std::int32_t rootId);
  void library(std::int32_t id, std::string_view name);

  // The first object of a layout (same name, library and members) carries its
  // metadata: ClassWithMembersAndTypes, or SystemClassWithMembersAndTypes
  // without a library. Later objects of it are ClassWithId records pointing
  // back at that first object, as .NET writes them.
  void classRecord(std::int32_t id, const ClassLayout& layout);

  // A BinaryArray of one dimension; its `length` elements follow.
  void singleArray(std::int32_t id, std::int32_t length, const MemberType& elementType);

  void objectString(std::int32_t id, std::string_view text);
  void reference(std::int32_t id);
  void null();
  void messageEnd();

  // Raw primitive values. primitive() takes any primitive alternative of
  // Value; null and references are not primitives (std::invalid_argument).
  void primitive(const Value& value);
  void boolean(bool value);
  void int32(std::int32_t value);
  void single(float value);
  void decimal(const Decimal& value);

  const std::vector<std::uint8_t>& bytes() const { return out; }
  std::vector<std::uint8_t> take() { return std::move(out); }

 private:
  void recordType(RecordType type);
  void byte(std::uint8_t value);
  void utf8(char32_t c);
  void lengthPrefixed(std::string_view text);
  void memberTypes(const std::vector<MemberType>& types);

  std::vector<std::uint8_t> out;
  // (class name, library, member names) -> id of the object carrying the metadata
  using LayoutKey = std::tuple<std::string, std::optional<std::int32_t>, std::vector<std::string>>;
  std::map<LayoutKey, std::int32_t> metadataOwners;
};

}  // namespace eng::nrbf
