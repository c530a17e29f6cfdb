#pragma once

// The object graph of one MS-NRBF stream, as the reader produces it: every
// class, string and array object under its id, member values in their
// layout's order, references left as ids.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/decimal.h"
#include "platform/nrbf/format.h"

namespace eng::nrbf {

// The declared type of a member or of array elements. `primitive` is set for
// Primitive and PrimitiveArray; `className` for SystemClass and Class, with
// `libraryId` for Class.
struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;
  std::string className;
  std::int32_t libraryId = 0;
};

struct ObjectRef {
  std::int32_t id = 0;
};

struct TimeSpanTicks {
  std::int64_t ticks = 0;
};

// Ticks in the low 62 bits, the kind in the top two, as .NET stores it.
struct DateTimeBits {
  std::uint64_t bits = 0;
};

// A member value or array element. std::monostate is null; an object that was
// written inline appears as an ObjectRef to it, like a MemberReference.
using Value = std::variant<std::monostate, bool, std::uint8_t, std::int8_t, std::int16_t,
                           std::uint16_t, std::int32_t, std::uint32_t, std::int64_t, std::uint64_t,
                           float, double, char32_t, Decimal, TimeSpanTicks, DateTimeBits, ObjectRef>;

// A class's name, library and members, shared by every object of it in the
// stream (ClassWithId records point back at the first one).
struct ClassLayout {
  std::string name;
  std::optional<std::int32_t> libraryId;  // none for system classes
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;    // empty for records without types
};

struct ClassObject {
  std::int32_t id = 0;
  std::size_t layout = 0;  // index into Document::layouts
  std::vector<Value> values;
  std::size_t offset = 0;
};

struct StringObject {
  std::int32_t id = 0;
  std::string text;
  std::size_t offset = 0;
};

struct ArrayObject {
  std::int32_t id = 0;
  BinaryArrayType arrayType = BinaryArrayType::Single;
  std::vector<std::int32_t> lengths;
  std::vector<std::int32_t> lowerBounds;  // empty unless an offset array
  MemberType elementType;
  std::vector<Value> elements;  // row-major
  std::size_t offset = 0;
};

using Object = std::variant<ClassObject, StringObject, ArrayObject>;

class Document {
 public:
  std::int32_t rootId = 0;
  std::map<std::int32_t, std::string> libraries;
  std::vector<ClassLayout> layouts;
  std::map<std::int32_t, Object> objects;

  const Object* find(std::int32_t id) const;
  const ClassLayout& layoutOf(const ClassObject& object) const { return layouts.at(object.layout); }
  std::string_view nameOf(const ClassObject& object) const { return layoutOf(object).name; }

  // The referenced object of the wanted kind, or FormatError naming `what`.
  const ClassObject& classAt(const Value& value, std::string_view what) const;
  const StringObject& stringAt(const Value& value, std::string_view what) const;
  const ArrayObject& arrayAt(const Value& value, std::string_view what) const;
  const ClassObject& rootClass() const;

  // The member's value; nothing when the class has no such member.
  const Value* member(const ClassObject& object, std::string_view name) const;
  // As member(), but a missing member is a FormatError.
  const Value& requireMember(const ClassObject& object, std::string_view name) const;
};

std::size_t offsetOf(const Object& object);

}  // namespace eng::nrbf
