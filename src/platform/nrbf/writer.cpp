/*
 * Encodes an object graph as MS-NRBF by appending each record to one growing byte buffer, with no
 * second pass over what is already written. Numbers go through little(), and names, strings and
 * decimals through lengthPrefixed(). The one thing remembered between calls, besides the bytes, is
 * which object first carried each class layout. The order of calls is the order in the stream: the
 * header, libraries before the classes that name them, objects with their values, and messageEnd()
 * last.
 */
#include "platform/nrbf/writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace eng::nrbf {

namespace {

constexpr std::int32_t kHeaderId = -1;  // what .NET writes; readers ignore it
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
constexpr std::uint32_t kLengthBits = 0x7F;
constexpr std::uint8_t kLengthMoreBit = 0x80;
constexpr int kBitsPerLengthByte = 7;

// Copies the value's bytes as they lie in memory and reverses them on a big-endian machine, so an
// int32 of 1 comes out as 01 00 00 00 on either.
template <class T>
void little(std::vector<std::uint8_t>& out, T value) {
  std::array<std::uint8_t, sizeof(T)> raw{};
  std::memcpy(raw.data(), &value, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) {
    std::reverse(raw.begin(), raw.end());
  }
  out.insert(out.end(), raw.begin(), raw.end());
}

}  // namespace

void Writer::byte(std::uint8_t value) { out.push_back(value); }

void Writer::recordType(RecordType type) { byte(static_cast<std::uint8_t>(type)); }

// The length counts bytes, not characters, and is written seven bits at a time, lowest first, with
// the top bit set while more follow. For 300 the first byte is 0x2C with the top bit, 0xAC, and
// the second is 300 >> 7 = 2. An empty text is a single zero byte.
void Writer::lengthPrefixed(std::string_view text) {
  auto length = static_cast<std::uint32_t>(text.size());
  while (length > kLengthBits) {
    byte(static_cast<std::uint8_t>((length & kLengthBits) | kLengthMoreBit));
    length >>= kBitsPerLengthByte;
  }
  byte(static_cast<std::uint8_t>(length));
  out.insert(out.end(), text.begin(), text.end());
}

void Writer::header(std::int32_t rootId) {
  recordType(RecordType::SerializedStreamHeader);
  int32(rootId);
  int32(kHeaderId);
  int32(kMajorVersion);
  int32(kMinorVersion);
}

void Writer::library(std::int32_t id, std::string_view name) {
  recordType(RecordType::BinaryLibrary);
  int32(id);
  lengthPrefixed(name);
}

// All type codes come first and the extra information after them, the order in which the reader
// takes them back.
void Writer::memberTypes(const std::vector<MemberType>& types) {
  for (const MemberType& t : types) {
    byte(static_cast<std::uint8_t>(t.binaryType));
  }
  for (const MemberType& t : types) {
    switch (t.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        byte(static_cast<std::uint8_t>(t.primitive));
        break;
      case BinaryType::SystemClass:
        lengthPrefixed(t.className);
        break;
      case BinaryType::Class:
        lengthPrefixed(t.className);
        int32(t.libraryId);
        break;
      default:
        break;
    }
  }
}

// emplace() does the lookup and the registration in one step. If object 2 introduced a layout,
// object 5 with the same key gets a ClassWithId record holding 5 and 2. In both cases the member
// values must follow.
void Writer::classRecord(std::int32_t id, const ClassLayout& layout) {
  LayoutKey key{layout.name, layout.libraryId, layout.memberNames};
  const auto [owner, first] = metadataOwners.emplace(std::move(key), id);
  if (!first) {
    recordType(RecordType::ClassWithId);
    int32(id);
    int32(owner->second);
    return;
  }
  recordType(layout.libraryId ? RecordType::ClassWithMembersAndTypes
                              : RecordType::SystemClassWithMembersAndTypes);
  int32(id);
  lengthPrefixed(layout.name);
  // The count is taken from memberNames, so memberTypes must have one entry for each name or the
  // reader loses its place.
  int32(static_cast<std::int32_t>(layout.memberNames.size()));
  for (const std::string& name : layout.memberNames) {
    lengthPrefixed(name);
  }
  memberTypes(layout.memberTypes);
  if (layout.libraryId) {
    int32(*layout.libraryId);
  }
}

void Writer::singleArray(std::int32_t id, std::int32_t length, const MemberType& elementType) {
  recordType(RecordType::BinaryArray);
  int32(id);
  byte(static_cast<std::uint8_t>(BinaryArrayType::Single));
  int32(1);  // rank
  int32(length);
  memberTypes({elementType});
}

void Writer::objectString(std::int32_t id, std::string_view text) {
  recordType(RecordType::BinaryObjectString);
  int32(id);
  lengthPrefixed(text);
}

void Writer::reference(std::int32_t id) {
  recordType(RecordType::MemberReference);
  int32(id);
}

void Writer::null() { recordType(RecordType::ObjectNull); }

void Writer::messageEnd() { recordType(RecordType::MessageEnd); }

// Writes the value alone, with no type code, so the reader relies on the declared type. The
// alternative held by the Value sets the width: an int64 given for an Int32 member writes eight
// bytes and shifts everything after it. The exception is thrown before anything is appended.
void Writer::primitive(const Value& value) {
  std::visit(
      [this](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, ObjectRef>) {
          throw std::invalid_argument("null and references are not primitive values");
        } else if constexpr (std::is_same_v<T, bool>) {
          boolean(v);
        } else if constexpr (std::is_same_v<T, Decimal>) {
          decimal(v);
        } else if constexpr (std::is_same_v<T, char32_t>) {
          utf8(v);
        } else if constexpr (std::is_same_v<T, TimeSpanTicks>) {
          little(out, v.ticks);
        } else if constexpr (std::is_same_v<T, DateTimeBits>) {
          little(out, v.bits);
        } else {
          little(out, v);
        }
      },
      value);
}

void Writer::utf8(char32_t c) {
  constexpr char32_t kOneByte = 0x80;
  constexpr char32_t kTwoBytes = 0x800;
  constexpr char32_t kThreeBytes = 0x10000;
  // Masks to the low six bits itself, so callers only shift.
  const auto continuation = [this](char32_t bits) { byte(static_cast<std::uint8_t>(0x80U | (bits & 0x3FU))); };
  if (c < kOneByte) {
    byte(static_cast<std::uint8_t>(c));
  } else if (c < kTwoBytes) {
    byte(static_cast<std::uint8_t>(0xC0U | (c >> 6U)));
    // Bits go out from the top down. U+20AC takes the three-byte branch below and becomes E2 82
    // AC.
    continuation(c);
  } else if (c < kThreeBytes) {
    byte(static_cast<std::uint8_t>(0xE0U | (c >> 12U)));
    continuation(c >> 6U);
    continuation(c);
  } else {
    byte(static_cast<std::uint8_t>(0xF0U | (c >> 18U)));
    continuation(c >> 12U);
    continuation(c >> 6U);
    continuation(c);
  }
}

void Writer::boolean(bool value) { byte(value ? 1 : 0); }

void Writer::int32(std::int32_t value) { little(out, value); }

void Writer::single(float value) { little(out, value); }

void Writer::decimal(const Decimal& value) { lengthPrefixed(value.toString()); }

}  // namespace eng::nrbf
