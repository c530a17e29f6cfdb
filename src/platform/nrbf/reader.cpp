// The one parser of the format: a recursive descent over its record types,
// kept in one file because every record kind can nest inside the others.
#include "platform/nrbf/reader.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/nrbf/cursor.h"

namespace eng::nrbf {

namespace {

// .NET's longest decimal text is "-0." and 28 digits; leading zeros are allowed.
constexpr std::size_t kMaxDecimalTextBytes = 64;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;

// Accepts the type codes that primitive() can read a value for. Code 4 has no enumerator; 17
// (Null) and 18 (String) have one but are refused, as primitive() has no case that reads them. A
// type added here needs a case there too.
bool isKnownPrimitive(std::uint8_t t) {
  return t == 1 || t == 2 || t == 3 || (t >= 5 && t <= 16);
}

// One parse of one stream: run() reads the header, lets record() pull records until MessageEnd,
// then makes the checks that need the whole graph. Objects enter doc.objects through add()
// wherever they were met, so nesting in the stream becomes a flat map joined by ids. The document,
// the metadata map and the record and value counts build up over the whole parse and doc is moved
// out at the end, so an instance serves for one run. The code after each Cursor::fail call relies
// on it not returning.
class Parser {
 public:
  Parser(std::span<const std::uint8_t> bytes, const Limits& lim) : in(bytes), limits(lim) {}

  Document run() {
    if (in.atEnd()) {
      Cursor::fail(0, "the stream is empty");
    }
    // Nothing has been consumed yet, so remaining() is the size of the whole stream and an
    // oversized one is refused before any record is parsed.
    if (in.remaining() > limits.maxBytes) {
      Cursor::fail(0, "the stream is " + std::to_string(in.remaining()) +
                          " bytes, more than the limit of " + std::to_string(limits.maxBytes));
    }
    header();
    // Only the end flag matters here: an object read at top level is already in doc.objects when
    // record() returns, so its Item can be dropped.
    while (!record(Where::TopLevel).end) {
    }
    if (!in.atEnd()) {
      Cursor::fail(in.position(), std::to_string(in.remaining()) + " bytes follow MessageEnd");
    }
    // The root id comes from the header, before any object has been read, so it can be checked
    // only now.
    if (doc.find(doc.rootId) == nullptr) {
      Cursor::fail(0, "the root object " + std::to_string(doc.rootId) + " is not in the stream");
    }
    checkReferences();
    // doc is a member and not a local, so a plain return would copy the whole graph.
    return std::move(doc);
  }

 private:
  // The place a record is read from decides what it may be: MessageEnd only at TopLevel, runs of
  // nulls only as Element, and single nulls, references and typed primitives anywhere but
  // TopLevel. Class, string and array records are accepted in all three.
  enum class Where { TopLevel, Member, Element };

  // What one record stands for where it was read: a value, a run of nulls
  // (array elements only) or the end of the message (top level only).
  struct Item {
    Value value;
    // Zero means the Item is one value, which may itself be a single null; readElements() counts
    // it as one element.
    std::size_t nulls = 0;
    bool end = false;
  };

  // Counts one level of nesting while a class or array record is being read, since their contents
  // call record() again. With the default maxDepth of 32, the 32nd nested object is read and the
  // 33rd refused, which bounds the recursion. It must be taken before the object's contents are
  // read. Strings need no guard because they contain no records.
  class DepthGuard {
   public:
    DepthGuard(Parser& p, std::size_t start) : parser(p) {
      if (++parser.depth > parser.limits.maxDepth) {
        Cursor::fail(start, "objects are nested deeper than " + std::to_string(parser.limits.maxDepth));
      }
    }
    // A copy would decrement depth a second time when destroyed.
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    ~DepthGuard() { --parser.depth; }

   private:
    Parser& parser;
  };

  void header() {
    if (in.byte("the stream header") != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
      Cursor::fail(0, "not an MS-NRBF stream: it does not begin with a stream header");
    }
    doc.rootId = in.int32("the stream header");
    in.int32("the stream header");  // header id: unused by the format
    const std::int32_t major = in.int32("the stream header");
    const std::int32_t minor = in.int32("the stream header");
    if (major != kMajorVersion || minor != kMinorVersion) {
      Cursor::fail(0, "unsupported format version " + std::to_string(major) + "." +
                          std::to_string(minor));
    }
  }

  static void requireValuePosition(Where where, std::size_t start, const char* what) {
    if (where == Where::TopLevel) {
      Cursor::fail(start, std::string(what) + " outside any object");
    }
  }

  // Reads until a record yields a value or ends the message. Library declarations do neither, so
  // they are stored and the loop goes on; they may thus stand between the members of an object.
  // Each pass counts towards maxRecords, libraries included. For an object the value returned is
  // the ObjectRef made by add().
  Item record(Where where) {
    for (;;) {
      const std::size_t start = in.position();
      if (++records > limits.maxRecords) {
        Cursor::fail(start, "more than " + std::to_string(limits.maxRecords) + " records");
      }
      const std::uint8_t code = in.byte("a record");
      switch (static_cast<RecordType>(code)) {
        case RecordType::BinaryLibrary:
          library(start);
          continue;
        case RecordType::MessageEnd:
          if (where != Where::TopLevel) {
            Cursor::fail(start, "MessageEnd inside an object");
          }
          return {.end = true};
        case RecordType::ClassWithId:
          return {classWithId(start)};
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
          return {classRecord(static_cast<RecordType>(code), start)};
        case RecordType::BinaryObjectString:
          return {objectString(start)};
        case RecordType::BinaryArray:
          return {binaryArray(start)};
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
          return {singleArray(static_cast<RecordType>(code), start)};
        case RecordType::MemberPrimitiveTyped:
          requireValuePosition(where, start, "a typed primitive");
          // Here the type code is part of the record. A member declared Primitive has neither a
          // record code nor a type code in front of its value, so classValues() calls primitive()
          // directly.
          return {primitive(primitiveType("a typed primitive"))};
        case RecordType::MemberReference:
          requireValuePosition(where, start, "a MemberReference");
          // The id is not looked up yet, because the object it names may come later in the stream;
          // checkReferences() does that at the end.
          return {ObjectRef{in.int32("a MemberReference")}};
        case RecordType::ObjectNull:
          requireValuePosition(where, start, "an ObjectNull");
          return {std::monostate{}};
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
          return {std::monostate{}, nullRun(static_cast<RecordType>(code), where, start)};
        default:
          Cursor::fail(start, "unknown or unsupported record type " + std::to_string(code));
      }
    }
  }

  std::size_t nullRun(RecordType type, Where where, std::size_t start) {
    if (where != Where::Element) {
      Cursor::fail(start, "a run of nulls outside an array");
    }
    // The 256 form keeps its count in one byte, the other in a signed int32. Zero and negative
    // counts are refused before the cast to size_t, which would turn -1 into a huge length.
    const std::int64_t count = type == RecordType::ObjectNullMultiple256
                                   ? in.byte("a run of nulls")
                                   : in.int32("a run of nulls");
    if (count <= 0) {
      Cursor::fail(start, "a run of " + std::to_string(count) + " nulls");
    }
    return static_cast<std::size_t>(count);
  }

  void library(std::size_t start) {
    const std::int32_t id = in.int32("a BinaryLibrary record");
    std::string name = in.lengthPrefixed(limits.maxStringBytes, "a library name");
    if (!doc.libraries.emplace(id, std::move(name)).second) {
      Cursor::fail(start, "library id " + std::to_string(id) + " is declared twice");
    }
  }

  PrimitiveType primitiveType(const char* what) {
    const std::size_t start = in.position();
    const std::uint8_t t = in.byte(what);
    if (!isKnownPrimitive(t)) {
      Cursor::fail(start, std::string(what) + " has the unknown primitive type " + std::to_string(t));
    }
    return static_cast<PrimitiveType>(t);
  }

  // A Decimal is stored as length-prefixed text. The start is taken before the length so that a
  // refused text is reported where the value begins.
  Value decimal() {
    const std::size_t start = in.position();
    const std::string text = in.lengthPrefixed(kMaxDecimalTextBytes, "a Decimal value");
    std::string why;
    const auto d = Decimal::parse(text, &why);
    if (!d) {
      Cursor::fail(start, "the Decimal text \"" + text + "\" is refused: " + why);
    }
    return *d;
  }

  // Reads a bare value whose type is already known from the metadata or from the record. The C++
  // type returned selects the alternative of Value, so a case must return exactly that type:
  // TimeSpan and Int64 both read eight signed bytes and differ only in the wrapper.
  Value primitive(PrimitiveType type) {
    const std::size_t start = in.position();
    switch (type) {
      case PrimitiveType::Boolean: {
        const std::uint8_t b = in.byte("a Boolean value");
        if (b > 1) {
          Cursor::fail(start, "a Boolean value of " + std::to_string(b));
        }
        return b == 1;
      }
      case PrimitiveType::Byte: return in.byte("a Byte value");
      case PrimitiveType::SByte: return in.little<std::int8_t>("an SByte value");
      case PrimitiveType::Char: return in.utf8Char();
      case PrimitiveType::Decimal: return decimal();
      case PrimitiveType::Double: return in.little<double>("a Double value");
      case PrimitiveType::Single: return in.little<float>("a Single value");
      case PrimitiveType::Int16: return in.little<std::int16_t>("an Int16 value");
      case PrimitiveType::UInt16: return in.little<std::uint16_t>("a UInt16 value");
      case PrimitiveType::Int32: return in.int32("an Int32 value");
      case PrimitiveType::UInt32: return in.little<std::uint32_t>("a UInt32 value");
      case PrimitiveType::Int64: return in.little<std::int64_t>("an Int64 value");
      case PrimitiveType::UInt64: return in.little<std::uint64_t>("a UInt64 value");
      case PrimitiveType::TimeSpan: return TimeSpanTicks{in.little<std::int64_t>("a TimeSpan value")};
      case PrimitiveType::DateTime: return DateTimeBits{in.little<std::uint64_t>("a DateTime value")};
      // primitiveType() never returns these two; if one arrived by another path it would reach the
      // failure below and not yield a value.
      case PrimitiveType::Null:
      case PrimitiveType::String: break;
    }
    Cursor::fail(start, "a primitive value of type " + std::to_string(static_cast<int>(type)));
  }

  // The stream holds the type codes of all members first and their extra information afterwards,
  // hence two passes. Members of type Int32, String, Int32 are stored as 0 1 0 and then 8 8: the
  // String adds nothing to the second part. Merging the loops would read the wrong bytes.
  std::vector<MemberType> memberTypes(std::size_t count) {
    std::vector<MemberType> types(count);
    for (auto& t : types) {
      const std::size_t start = in.position();
      const std::uint8_t code = in.byte("the member types");
      if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
        Cursor::fail(start, "unknown member type " + std::to_string(code));
      }
      t.binaryType = static_cast<BinaryType>(code);
    }
    for (auto& t : types) {
      switch (t.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
          t.primitive = primitiveType("a member's type");
          break;
        case BinaryType::SystemClass:
          t.className = in.lengthPrefixed(limits.maxStringBytes, "a member's class name");
          break;
        case BinaryType::Class:
          t.className = in.lengthPrefixed(limits.maxStringBytes, "a member's class name");
          t.libraryId = in.int32("a member's library id");
          break;
        default:
          break;
      }
    }
    return types;
  }

  // The total runs over the whole stream, so many arrays that are each within maxArrayLength still
  // cannot exceed maxValues together. Callers count before they make room for the values.
  void countValues(std::size_t n, std::size_t start) {
    values += n;
    if (values > limits.maxValues) {
      Cursor::fail(start, "more than " + std::to_string(limits.maxValues) + " values in the stream");
    }
  }

  // Looks the layout up by index for every member: reading a member's record
  // may add layouts and move the vector.
  std::vector<Value> classValues(std::size_t layout, std::size_t start) {
    const std::size_t count = doc.layouts[layout].memberNames.size();
    countValues(count, start);
    std::vector<Value> result;
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const auto& types = doc.layouts[layout].memberTypes;
      // A Primitive member is stored as its bare bytes, everything else as a full record. When the
      // class record gave no types, each member is read as a record, and a primitive then has to
      // arrive as MemberPrimitiveTyped.
      const bool raw = !types.empty() && types[i].binaryType == BinaryType::Primitive;
      result.push_back(raw ? primitive(types[i].primitive) : record(Where::Member).value);
    }
    return result;
  }

  Value classRecord(RecordType type, std::size_t start) {
    const DepthGuard guard(*this, start);
    ClassLayout layout;
    const std::int32_t id = in.int32("a class record");
    layout.name = in.lengthPrefixed(limits.maxStringBytes, "a class name");
    const std::int32_t count = in.int32("a class record");
    // Checked before the names are read and the types allocated, and the sign before the cast, so
    // a negative count cannot pass as a large unsigned one.
    if (count < 0 || static_cast<std::size_t>(count) > limits.maxMembers) {
      Cursor::fail(start, "class " + layout.name + " declares " + std::to_string(count) + " members");
    }
    for (std::int32_t i = 0; i < count; ++i) {
      layout.memberNames.push_back(in.lengthPrefixed(limits.maxStringBytes, "a member name"));
    }
    // The four record kinds combine two independent choices, types or no types and library or no
    // library. In the stream the types come before the library id, so these two blocks must keep
    // their order.
    if (type == RecordType::SystemClassWithMembersAndTypes ||
        type == RecordType::ClassWithMembersAndTypes) {
      layout.memberTypes = memberTypes(layout.memberNames.size());
    }
    if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
      const std::int32_t library = in.int32("a class record's library id");
      if (!doc.libraries.contains(library)) {
        Cursor::fail(start, "class " + layout.name + " belongs to library " +
                                std::to_string(library) + ", which is not declared before it");
      }
      layout.libraryId = library;
    }
    // Registered before the member values are read, so that an object nested in this one can
    // already name its class: node 1 may hold node 2 inline as a ClassWithId pointing back at 1.
    // The size taken here is the index that the push_back below gives the layout, so nothing may
    // add a layout between the two.
    if (!metadata.emplace(id, doc.layouts.size()).second) {
      Cursor::fail(start, "object id " + std::to_string(id) + " appears twice");
    }
    doc.layouts.push_back(std::move(layout));
    return addClass(id, metadata[id], start);
  }

  // Only records that carried their own metadata are in the map, so a ClassWithId must point at
  // such an object and not at another ClassWithId.
  Value classWithId(std::size_t start) {
    const DepthGuard guard(*this, start);
    const std::int32_t id = in.int32("a ClassWithId record");
    const std::int32_t metadataId = in.int32("a ClassWithId record");
    const auto it = metadata.find(metadataId);
    if (it == metadata.end()) {
      Cursor::fail(start, "a ClassWithId record refers to the class of object " +
                              std::to_string(metadataId) + ", which has not been read");
    }
    return addClass(id, it->second, start);
  }

  // The members are read first and the object is added second, so nested objects enter doc.objects
  // before the one that holds them. An id shared by the two is found when the outer one is added,
  // if not earlier.
  Value addClass(std::int32_t id, std::size_t layout, std::size_t start) {
    ClassObject object{id, layout, classValues(layout, start), start};
    return add(id, std::move(object), start);
  }

  Value objectString(std::size_t start) {
    const std::int32_t id = in.int32("a BinaryObjectString record");
    std::string text = in.lengthPrefixed(limits.maxStringBytes, "a string");
    return add(id, StringObject{id, std::move(text), start}, start);
  }

  std::int32_t arrayLength(std::size_t start) {
    const std::int32_t length = in.int32("an array length");
    if (length < 0 || static_cast<std::size_t>(length) > limits.maxArrayLength) {
      Cursor::fail(start, "an array length of " + std::to_string(length));
    }
    return length;
  }

  Value binaryArray(std::size_t start) {
    const DepthGuard guard(*this, start);
    ArrayObject array;
    array.offset = start;
    array.id = in.int32("a BinaryArray record");
    const std::uint8_t kind = in.byte("a BinaryArray record");
    if (kind > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
      Cursor::fail(start, "unknown array kind " + std::to_string(kind));
    }
    array.arrayType = static_cast<BinaryArrayType>(kind);
    const std::int32_t rank = in.int32("a BinaryArray record");
    if (rank < 1 || static_cast<std::size_t>(rank) > limits.maxRank) {
      Cursor::fail(start, "an array of rank " + std::to_string(rank));
    }
    // The product is checked after each dimension, while both factors are still within
    // maxArrayLength. With the default of 65536, lengths 300 and 300 give 90000 and are refused at
    // the second one. A length of zero makes the total 0, and no elements are read.
    std::size_t total = 1;
    for (std::int32_t i = 0; i < rank; ++i) {
      array.lengths.push_back(arrayLength(start));
      total *= static_cast<std::size_t>(array.lengths.back());
      if (total > limits.maxArrayLength) {
        Cursor::fail(start, "an array of more than " + std::to_string(limits.maxArrayLength) +
                                " elements");
      }
    }
    const bool offsets = array.arrayType == BinaryArrayType::SingleOffset ||
                         array.arrayType == BinaryArrayType::JaggedOffset ||
                         array.arrayType == BinaryArrayType::RectangularOffset;
    // The offsets flag is part of the loop condition, so the other kinds consume no bytes here and
    // lowerBounds stays empty.
    for (std::int32_t i = 0; offsets && i < rank; ++i) {
      array.lowerBounds.push_back(in.int32("an array's lower bounds"));
    }
    // The element type is encoded like a list of member types with one entry.
    array.elementType = memberTypes(1).front();
    readElements(array, total, start);
    const std::int32_t id = array.id;
    return add(id, std::move(array), start);
  }

  // The short array forms have one dimension and no lower bounds. Only the primitive form stores a
  // type code; for the other two the element type follows from the record type.
  Value singleArray(RecordType type, std::size_t start) {
    const DepthGuard guard(*this, start);
    ArrayObject array;
    array.offset = start;
    array.id = in.int32("an array record");
    const std::int32_t length = arrayLength(start);
    array.lengths = {length};
    if (type == RecordType::ArraySinglePrimitive) {
      array.elementType.binaryType = BinaryType::Primitive;
      array.elementType.primitive = primitiveType("an array's element type");
    } else {
      array.elementType.binaryType =
          type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
    }
    readElements(array, static_cast<std::size_t>(length), start);
    const std::int32_t id = array.id;
    return add(id, std::move(array), start);
  }

  // Primitive elements are packed without record codes and can be counted at once. Other elements
  // are records, and one record may fill several places, so that loop runs on the number of
  // elements filled and not on the number of records.
  void readElements(ArrayObject& array, std::size_t count, std::size_t start) {
    if (array.elementType.binaryType == BinaryType::Primitive) {
      countValues(count, start);
      for (std::size_t i = 0; i < count; ++i) {
        array.elements.push_back(primitive(array.elementType.primitive));
      }
      return;
    }
    while (array.elements.size() < count) {
      Item item = record(Where::Element);
      // After one string in an array of length 5, a run of 4 nulls fits exactly and a run of 5 is
      // refused. The comparison uses the places left and comes before the insert, so a huge run is
      // never allocated.
      const std::size_t n = std::max<std::size_t>(item.nulls, 1);
      if (n > count - array.elements.size()) {
        Cursor::fail(start, "a run of nulls goes beyond the array's length");
      }
      countValues(n, start);
      array.elements.insert(array.elements.end(), n, item.value);
    }
  }

  // Every object enters doc.objects here, which keeps ids non-zero and unique across classes,
  // strings and arrays.
  ObjectRef add(std::int32_t id, Object object, std::size_t start) {
    if (id == 0) {
      Cursor::fail(start, "an object with id 0");
    }
    if (!doc.objects.emplace(id, std::move(object)).second) {
      Cursor::fail(start, "object id " + std::to_string(id) + " appears twice");
    }
    return ObjectRef{id};
  }

  // The offset reported is that of the object holding the reference, since the position of the
  // reference itself is not kept.
  void checkValues(const std::vector<Value>& list, std::size_t offset) const {
    for (const Value& v : list) {
      const auto* ref = std::get_if<ObjectRef>(&v);
      if (ref != nullptr && doc.find(ref->id) == nullptr) {
        Cursor::fail(offset, "a reference to object " + std::to_string(ref->id) +
                                 ", which the stream does not hold");
      }
    }
  }

  // Runs when all objects are known, so forward references, cycles and references to the object
  // itself pass. Inline objects have entries of their own, so one flat pass reaches every value
  // without recursion. Strings hold no references.
  void checkReferences() const {
    for (const auto& [id, object] : doc.objects) {
      if (const auto* c = std::get_if<ClassObject>(&object)) {
        checkValues(c->values, c->offset);
      } else if (const auto* a = std::get_if<ArrayObject>(&object)) {
        checkValues(a->elements, a->offset);
      }
    }
  }

  Cursor in;
  Limits limits;
  Document doc;
  std::map<std::int32_t, std::size_t> metadata;  // object id -> its class layout
  std::size_t records = 0;
  std::size_t values = 0;
  int depth = 0;
};

}  // namespace

// The texts in the result are std::string copies, so the caller's bytes are needed only during the
// call.
Document readDocument(std::span<const std::uint8_t> bytes, const Limits& limits) {
  return Parser(bytes, limits).run();
}

}  // namespace eng::nrbf
