#pragma once

// MS-NRBF, the .NET binary object-serialization format: the enumerations of
// the record stream, the reader's hard limits and its error type.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace eng::nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// Bounds on everything a stream can make the reader allocate or do. A stream
// beyond any of them is refused, so no input can exhaust memory or the stack.
struct Limits {
  std::size_t maxBytes = std::size_t{1} << 20;
  std::size_t maxRecords = std::size_t{1} << 16;
  std::size_t maxStringBytes = std::size_t{1} << 16;
  std::size_t maxMembers = 256;
  std::size_t maxArrayLength = std::size_t{1} << 16;
  std::size_t maxRank = 8;
  // Member values and array elements over the whole stream; runs of nulls
  // count too, as they cost memory but almost no bytes.
  std::size_t maxValues = std::size_t{1} << 18;
  int maxDepth = 32;
};

// A stream that is not well-formed MS-NRBF, or not what the caller expects.
// `offset` is the byte at which the offending record or value starts, when
// the fault has a place in the stream (kNoOffset otherwise).
class FormatError : public std::runtime_error {
 public:
  static constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);

  FormatError(std::size_t offset, const std::string& reason)
      : std::runtime_error(offset == kNoOffset ? reason
                                               : "byte " + std::to_string(offset) + ": " + reason),
        offset(offset) {}
  explicit FormatError(const std::string& reason) : FormatError(kNoOffset, reason) {}

  std::size_t offset;
};

}  // namespace eng::nrbf
