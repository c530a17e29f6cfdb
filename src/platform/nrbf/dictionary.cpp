/*
 * Recognises, reads and writes a .NET generic dictionary of one fixed key and value type. The
 * constructor prepares the type names and class layouts once; reading compares a record's parsed
 * type name with them, and writing hands the same layouts to the writer. The write methods emit
 * only their own record, so the caller supplies matching ids, the order of the calls, and each
 * pair's key and value. The hash size functions give the caller the bucket-table size to store
 * with the entries.
 */
#include "platform/nrbf/dictionary.h"

#include <algorithm>
#include <array>
#include <limits>

namespace eng::nrbf {

namespace {

constexpr std::string_view kCoreLibrary =
    ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
constexpr std::string_view kDictionary = "System.Collections.Generic.Dictionary`2";
constexpr std::string_view kComparer = "System.Collections.Generic.GenericEqualityComparer`1";
constexpr std::string_view kPair = "System.Collections.Generic.KeyValuePair`2";

// .NET's HashHelpers: bucket-table sizes, and the rule for sizes beyond them.
constexpr std::array<std::int32_t, 72> kPrimes{
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,
    89,      107,     131,     163,     197,     239,     293,     353,     431,     521,
    631,     761,     919,     1103,    1327,    1597,    1931,    2333,    2801,    3371,
    4049,    4861,    5839,    7013,    8419,    10103,   12143,   14591,   17519,   21023,
    25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,   108631,  130363,
    156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559,
    5999471, 7199369};
constexpr std::int32_t kHashPrimeStep = 101;
constexpr std::int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;

bool isPrime(std::int32_t n) {
  if (n % 2 == 0) {
    return n == 2;
  }
  // The divisor is 64 bits wide because d * d can pass the Int32 range when n is close to its top.
  for (std::int64_t d = 3; d * d <= n; d += 2) {
    if (n % d == 0) {
      return false;
    }
  }
  return true;
}

// "[[A, asm],[B, asm]]" -> {"A", "B"}; nothing when the brackets do not match.
std::optional<std::vector<std::string>> genericArguments(std::string_view list) {
  if (list.size() < 2 || list.front() != '[' || list.back() != ']') {
    return std::nullopt;
  }
  list = list.substr(1, list.size() - 2);
  std::vector<std::string> args;
  while (!list.empty()) {
    if (list.front() != '[') {
      return std::nullopt;
    }
    // Counting depth finds the bracket that closes this argument even when the argument holds
    // brackets of its own.
    int depth = 0;
    std::size_t end = 0;
    for (; end < list.size(); ++end) {
      depth += list[end] == '[' ? 1 : list[end] == ']' ? -1 : 0;
      if (depth == 0) {
        break;
      }
    }
    // The text ran out before the bracket closed.
    if (end == list.size()) {
      return std::nullopt;
    }
    const std::string_view arg = list.substr(1, end - 1);
    // Cuts off the assembly: "System.Int32, mscorlib, ..." leaves "System.Int32".
    args.emplace_back(arg.substr(0, arg.find(',')));
    list.remove_prefix(end + 1);
    if (!list.empty()) {
      if (list.front() != ',') {
        return std::nullopt;
      }
      list.remove_prefix(1);
    }
  }
  return args;
}

// Each argument gets its own brackets and the core library's identity, so Int32 and String give
// base[[System.Int32, mscorlib, ...],[System.String, mscorlib, ...]].
std::string genericTypeName(std::string_view base, const std::vector<std::string>& arguments) {
  std::string name(base);
  name += '[';
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    name += i == 0 ? "[" : ",[";
    name += coreLibraryTypeName(arguments[i]);
    name += ']';
  }
  name += ']';
  return name;
}

MemberType primitiveMember(PrimitiveType type) {
  MemberType t;
  t.binaryType = BinaryType::Primitive;
  t.primitive = type;
  return t;
}

MemberType systemClassMember(std::string name) {
  MemberType t;
  t.binaryType = BinaryType::SystemClass;
  t.className = std::move(name);
  return t;
}

// Compares the base and the bare argument names; the assembly part was dropped in parsing, so a
// different library version in the stream still matches.
bool isGeneric(const Document& doc, const ClassObject& object, std::string_view base,
               const std::vector<std::string>& arguments) {
  const auto name = parseGenericName(doc.nameOf(object));
  return name && name->base == base && name->arguments == arguments;
}

std::int32_t int32Member(const Document& doc, const ClassObject& object, std::string_view name,
                         std::string_view what) {
  // A missing member already throws in requireMember; a null pointer here means the member holds
  // another kind of value.
  const auto* v = std::get_if<std::int32_t>(&doc.requireMember(object, name));
  if (v == nullptr) {
    throw FormatError(object.offset, std::string(what) + "'s " + std::string(name) +
                                         " is not an Int32 value");
  }
  return *v;
}

}  // namespace

std::string coreLibraryTypeName(std::string_view fullName) {
  return std::string(fullName) + std::string(kCoreLibrary);
}

// A name without brackets gives nothing, so a plain class never counts as generic. Text after the
// last closing bracket is refused as well.
std::optional<GenericName> parseGenericName(std::string_view typeName) {
  const std::size_t open = typeName.find('[');
  if (open == std::string_view::npos) {
    return std::nullopt;
  }
  auto arguments = genericArguments(typeName.substr(open));
  if (!arguments) {
    return std::nullopt;
  }
  return GenericName{std::string(typeName.substr(0, open)), std::move(*arguments)};
}

// 0 gives 3, 10 gives 11, and 11 stays 11. Above 7199369, the table's last entry, the search goes
// on by trial division.
std::int32_t hashPrime(std::int32_t atLeast) {
  const auto it = std::lower_bound(kPrimes.begin(), kPrimes.end(), atLeast);
  if (it != kPrimes.end()) {
    return *it;
  }
  // Setting the low bit starts at an odd number, and steps of 2 then skip the even ones.
  for (std::int32_t i = atLeast | 1; i < std::numeric_limits<std::int32_t>::max(); i += 2) {
    if (isPrime(i) && (i - 1) % kHashPrimeStep != 0) {
      return i;
    }
  }
  return atLeast;
}

std::int32_t expandedHashSize(std::int32_t current) {
  // Doubling in 64 bits keeps a large size from overflowing before it is compared with the cap. A
  // size of 7 doubles to 14 and becomes 17.
  const std::int64_t doubled = std::int64_t{current} * 2;
  if (doubled > kMaxPrimeArrayLength && kMaxPrimeArrayLength > current) {
    return kMaxPrimeArrayLength;
  }
  return hashPrime(static_cast<std::int32_t>(std::min<std::int64_t>(doubled, kMaxPrimeArrayLength)));
}

// dictionaryName is built from typeArguments, so typeArguments has to stay declared before it in
// the class: members are initialised in declaration order.
DictionaryForm::DictionaryForm(std::string_view keyType, std::string_view valueType,
                               MemberType keyMember, MemberType valueMember)
    : typeArguments{std::string(keyType), std::string(valueType)},
      dictionaryName(genericTypeName(kDictionary, typeArguments)) {
  const std::string comparerName = genericTypeName(kComparer, {typeArguments[0]});
  const std::string pairName = genericTypeName(kPair, typeArguments);
  const MemberType int32 = primitiveMember(PrimitiveType::Int32);

  neverFilled.name = dictionaryName;
  neverFilled.memberNames = {"Version", "Comparer", "HashSize"};
  neverFilled.memberTypes = {int32, systemClassMember(comparerName), int32};
  // Copied before the fourth member is added, so both layouts share their first three members and
  // writeRecord can write those the same way for either.
  filled = neverFilled;
  filled.memberNames.emplace_back("KeyValuePairs");
  filled.memberTypes.push_back(systemClassMember(pairName + "[]"));

  comparer.name = comparerName;
  pair.name = pairName;
  pair.memberNames = {"key", "value"};
  pair.memberTypes = {std::move(keyMember), std::move(valueMember)};
  pairElement = systemClassMember(pairName);
}

// Nothing means the value was null; a dictionary that was never filled gives content with no pairs
// instead, so a caller can tell the two apart.
std::optional<DictionaryContent> DictionaryForm::read(const Document& doc, const Value& value,
                                                      std::string_view what) const {
  if (std::holds_alternative<std::monostate>(value)) {
    return std::nullopt;
  }
  const ClassObject& dictionary = doc.classAt(value, what);
  if (!isGeneric(doc, dictionary, kDictionary, typeArguments)) {
    throw FormatError(dictionary.offset, std::string(what) + " is a " +
                                             std::string(doc.nameOf(dictionary)) + " record, not a " +
                                             std::string(kDictionary) + " of " + typeArguments[0] +
                                             " and " + typeArguments[1]);
  }
  DictionaryContent content;
  content.state.version = int32Member(doc, dictionary, "Version", what);
  content.state.hashSize = int32Member(doc, dictionary, "HashSize", what);
  if (content.state.hashSize < 0) {
    throw FormatError(dictionary.offset, std::string(what) + " has a negative HashSize");
  }
  const Value* pairs = doc.member(dictionary, "KeyValuePairs");
  // The member may be absent, as in the never filled layout, or present but null; both mean there
  // are no pairs.
  if (pairs == nullptr || std::holds_alternative<std::monostate>(*pairs)) {
    // A bucket table without pairs is a damaged record, not an empty map.
    if (content.state.hashSize != 0) {
      throw FormatError(dictionary.offset, std::string(what) + " has a HashSize of " +
                                               std::to_string(content.state.hashSize) +
                                               " but no KeyValuePairs");
    }
    return content;
  }
  const std::string pairsWhat = std::string(what) + "'s KeyValuePairs";
  const ArrayObject& array = doc.arrayAt(*pairs, pairsWhat);
  if (array.lengths.size() != 1) {
    throw FormatError(array.offset, pairsWhat + " is not a one-dimensional array");
  }
  for (const Value& element : array.elements) {
    // A null element is refused here too, since classAt accepts only references.
    const ClassObject& entry = doc.classAt(element, "a pair of " + std::string(what));
    if (!isGeneric(doc, entry, kPair, typeArguments)) {
      throw FormatError(entry.offset, "a pair of " + std::string(what) + " is a " +
                                          std::string(doc.nameOf(entry)) + " record");
    }
    // Key and value are copied as they stand; one that is a reference still needs the document to
    // be resolved.
    content.pairs.emplace_back(doc.requireMember(entry, "key"), doc.requireMember(entry, "value"));
  }
  return content;
}

void DictionaryForm::writeRecord(Writer& w, std::int32_t id, DictionaryState state,
                                 std::int32_t comparerId,
                                 std::optional<std::int32_t> pairsId) const {
  // The values have to follow in the order of the chosen layout's memberNames, and the fourth is
  // written only with the layout that declares it.
  w.classRecord(id, pairsId ? filled : neverFilled);
  w.int32(state.version);
  w.reference(comparerId);
  w.int32(state.hashSize);
  if (pairsId) {
    w.reference(*pairsId);
  }
}

void DictionaryForm::writeComparer(Writer& w, std::int32_t id) const { w.classRecord(id, comparer); }

// The caller has to follow this with exactly `count` pair records.
void DictionaryForm::writePairsArray(Writer& w, std::int32_t id, std::int32_t count) const {
  w.singleArray(id, count, pairElement);
}

void DictionaryForm::writePair(Writer& w, std::int32_t id) const { w.classRecord(id, pair); }

}  // namespace eng::nrbf
