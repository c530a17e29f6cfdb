/*
 * Checks the reader and writer of the .NET binary serialization format against each other and
 * against streams assembled by hand. One object graph is written with Writer and read back with
 * readDocument, then reused cut short and under tight limits. Small byte builders make the records
 * that graph does not use and a table of malformed streams, each paired with a part of the message
 * it must raise. The last tests cover two helpers for dictionaries: the parsing of generic type
 * names and the growth of the bucket table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/nrbf/dictionary.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

namespace {

using namespace eng::nrbf;  // NOLINT(google-build-using-namespace): test file

// Hand-made streams, byte by byte.
struct Bytes {
  // The stream so far. The appending methods return the object itself, so records can be written
  // as one chain.
  std::vector<std::uint8_t> b;

  Bytes& u8(std::uint8_t v) {
    b.push_back(v);
    return *this;
  }
  // Lowest byte first. The value is made unsigned before the shift, so -1 comes out as four 0xFF
  // bytes.
  Bytes& i32(std::int32_t v) {
    for (int i = 0; i < 4; ++i) {
      b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
    return *this;
  }
  // The length prefix holds seven bits a byte and uses the top bit to say that more follow, so a
  // single byte serves only for texts under 128 bytes.
  Bytes& str(const std::string& s) {
    u8(static_cast<std::uint8_t>(s.size()));  // short strings only
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& raw(std::initializer_list<std::uint8_t> list) {
    b.insert(b.end(), list);
    return *this;
  }
};

// Record type 0, the root's id, a header id of -1, then format version 1.0. It returns by value
// because the chain runs on a temporary that ends with this statement.
Bytes header(std::int32_t root = 1) { return Bytes().u8(0).i32(root).i32(-1).i32(1).i32(0); }

// A class "C" with one Int32 member "v", no library.
Bytes& intClass(Bytes& s, std::int32_t id, std::int32_t value) {
  // After the record type 4 come the id, the class name, one member and its name, then 0 and 8 for
  // a primitive of type Int32, and the value. It appends to the caller's stream, so calls can be
  // nested to put several objects in a row.
  return s.u8(4).i32(id).str("C").i32(1).str("v").u8(0).u8(8).i32(value);
}

MemberType prim(PrimitiveType p) { return {.binaryType = BinaryType::Primitive, .primitive = p}; }

// Names and types are matched by position, nine of each. Whoever writes an object of this layout
// must give its values in this same order.
ClassLayout thingLayout() {
  ClassLayout l;
  l.name = "Game.Thing";
  l.libraryId = 2;
  l.memberNames = {"flag", "count", "ratio", "precise", "coins", "letter", "label", "other", "list"};
  l.memberTypes = {prim(PrimitiveType::Boolean), prim(PrimitiveType::Int32),
                   prim(PrimitiveType::Single),  prim(PrimitiveType::Double),
                   prim(PrimitiveType::Decimal), prim(PrimitiveType::Char),
                   {.binaryType = BinaryType::String},
                   {.binaryType = BinaryType::Class, .className = "Game.Thing", .libraryId = 2},
                   {.binaryType = BinaryType::Object}};
  return l;
}

// The parse result is dereferenced unchecked, so the text has to be a valid decimal.
eng::Decimal dec(const char* text) { return *eng::Decimal::parse(text); }

// Object 1 points to string 3, object 5 and array 6; object 5 points back to 1 and shares string
// 3; the array holds string 3, a null and object 5. References to 5 and 6 are written before those
// records exist, so reading must cope with forward references and a cycle.
std::vector<std::uint8_t> writtenGraph() {
  Writer w;
  w.header(1);
  w.library(2, "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  w.classRecord(1, thingLayout());
  w.boolean(true);
  w.int32(-7);
  w.single(0.4F);
  w.primitive(2.5);
  w.decimal(dec("2.60"));
  w.primitive(U'\u00e9');
  w.objectString(3, "label");
  w.reference(5);
  w.reference(6);
  w.classRecord(5, thingLayout());  // second object of the layout: ClassWithId
  w.boolean(false);
  w.int32(0);
  w.single(0);
  w.primitive(0.0);
  w.decimal(0);
  // This character takes four bytes in UTF-8 where the first object's takes two, so both widths
  // are read back.
  w.primitive(U'\U0001F600');
  w.reference(3);
  w.reference(1);
  w.null();
  // The array announces three elements, and the three values that follow fill it.
  w.singleArray(6, 3, {.binaryType = BinaryType::Object});
  w.reference(3);
  w.null();
  w.reference(5);
  w.messageEnd();
  return w.take();
}

TEST(Nrbf, WrittenGraphReadsBack) {
  const auto bytes = writtenGraph();
  const Document doc = readDocument(bytes);
  // Ids 1, 3, 5 and 6: the string counts as an object, while the library and the nulls do not.
  ASSERT_EQ(doc.objects.size(), 4U);
  ASSERT_EQ(doc.layouts.size(), 1U);  // the second Thing reused the metadata
  EXPECT_EQ(doc.libraries.at(2), "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");

  const ClassObject& root = doc.rootClass();
  EXPECT_EQ(doc.nameOf(root), "Game.Thing");
  EXPECT_EQ(std::get<bool>(*doc.member(root, "flag")), true);
  EXPECT_EQ(std::get<std::int32_t>(*doc.member(root, "count")), -7);
  EXPECT_EQ(std::get<float>(*doc.member(root, "ratio")), 0.4F);
  EXPECT_EQ(std::get<double>(*doc.member(root, "precise")), 2.5);
  // The scale survives as well as the value: the text is "2.60", not "2.6".
  EXPECT_EQ(std::get<eng::Decimal>(*doc.member(root, "coins")).toString(), "2.60");
  EXPECT_EQ(std::get<char32_t>(*doc.member(root, "letter")), U'\u00e9');
  EXPECT_EQ(doc.stringAt(*doc.member(root, "label"), "label").text, "label");
  // An unknown member name gives a null pointer, not an exception.
  EXPECT_EQ(doc.member(root, "missing"), nullptr);

  const ClassObject& other = doc.classAt(*doc.member(root, "other"), "other");
  EXPECT_EQ(other.id, 5);
  EXPECT_EQ(std::get<char32_t>(*doc.member(other, "letter")), U'\U0001F600');
  EXPECT_EQ(doc.stringAt(*doc.member(other, "label"), "label").text, "label");  // shared string
  EXPECT_EQ(doc.classAt(*doc.member(other, "other"), "other").id, 1);           // cycle

  const ArrayObject& list = doc.arrayAt(*doc.member(root, "list"), "list");
  ASSERT_EQ(list.elements.size(), 3U);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(list.elements[1]));
  EXPECT_EQ(std::get<ObjectRef>(list.elements[2]).id, 5);
}

TEST(Nrbf, ReadsTheOtherArrayRecordsAndNullRuns) {
  Bytes s = header(1);
  // The root array names objects 2 and 3 before either has been read.
  s.u8(16).i32(1).i32(2).u8(9).i32(2).u8(9).i32(3);        // object array [ref 2, ref 3]
  s.u8(15).i32(2).i32(3).u8(8).i32(10).i32(20).i32(30);    // Int32[] {10, 20, 30}
  // Both forms of null run occur in one array: one string, two nulls counted in a byte and three
  // counted in an Int32 make up the length of 6.
  s.u8(17).i32(3).i32(6).u8(6).i32(4).str("a").u8(13).u8(2).u8(14).i32(3);  // "a", 5 nulls
  // Rank 2 gives two lengths and then two lower bounds. The 2 x 1 cells are stored flat, so the
  // second value is element 1.
  s.u8(7).i32(5).u8(5).i32(2).i32(2).i32(1).i32(1).i32(-1).u8(0).u8(8).i32(1).i32(2);  // [2x1] from (1,-1)
  s.u8(11);
  const Document doc = readDocument(s.b);
  const auto& ints = std::get<ArrayObject>(doc.objects.at(2));
  EXPECT_EQ(std::get<std::int32_t>(ints.elements[2]), 30);
  const auto& strings = std::get<ArrayObject>(doc.objects.at(3));
  ASSERT_EQ(strings.elements.size(), 6U);
  EXPECT_EQ(doc.stringAt(strings.elements[0], "first").text, "a");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(strings.elements[5]));
  const auto& grid = std::get<ArrayObject>(doc.objects.at(5));
  EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(grid.lowerBounds, (std::vector<std::int32_t>{1, -1}));
  EXPECT_EQ(std::get<std::int32_t>(grid.elements[1]), 2);
}

TEST(Nrbf, EveryTruncationIsRefusedWithItsPlace) {
  const auto bytes = writtenGraph();
  // The last byte is MessageEnd, so even the longest prefix, one byte short, must be refused. The
  // offset may equal n when the data ran out at its very end.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    try {
      readDocument({bytes.data(), n});
      ADD_FAILURE() << "a stream cut after " << n << " bytes was accepted";
    } catch (const FormatError& e) {
      EXPECT_LE(e.offset, n) << e.what();
    }
  }
}

struct Refusal {
  const char* name;
  Bytes stream;
  const char* reason;  // part of the message
};

// Every object is written inline as the one member of the object before it, and the single null
// fills the innermost. The ids all differ, which leaves the depth as the only thing to refuse.
Bytes nested(int depth) {
  Bytes s = header(1);
  for (int i = 1; i <= depth; ++i) {
    s.u8(4).i32(i).str("N").i32(1).str("n").u8(2);  // one member of type Object
  }
  s.u8(10).u8(11);
  return s;
}

std::vector<Refusal> refusals() {
  // intClass takes a reference it can append to, which a temporary from header() cannot bind to;
  // this variable gives it one.
  Bytes s;
  // Some lengths are spelled in seven-bit groups: 0x80 0x80 0x20 is 32 x 16384 = 524288, and four
  // 0xFF with 0x0F make 2^32 - 1. The rectangle's sides each fit an Int32, but their product, 3.6
  // billion, does not.
  return {
      {"empty", Bytes(), "the stream is empty"},
      {"no header", Bytes().u8(5).i32(1), "does not begin with a stream header"},
      {"other version", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0), "unsupported format version 2.0"},
      {"method call", header().u8(21), "unsupported record type 21"},
      {"cut string", header().u8(6).i32(1).u8(10).raw({'a', 'b'}), "ends inside a string"},
      {"length beyond 2^31", header().u8(6).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}),
       "beyond 2^31 - 1"},
      {"string beyond limit", header().u8(6).i32(1).raw({0x80, 0x80, 0x20}), "longer than the limit"},
      {"bad UTF-8", header().u8(6).i32(1).u8(2).raw({0xC0, 0x80}).u8(11), "not valid UTF-8"},
      {"huge array", header().u8(16).i32(1).i32(0x7FFFFFFF), "an array length of 2147483647"},
      {"negative array", header().u8(16).i32(1).i32(-1), "an array length of -1"},
      {"rank 0", header().u8(7).i32(1).u8(0).i32(0), "an array of rank 0"},
      {"huge rectangle", header().u8(7).i32(1).u8(2).i32(2).i32(60000).i32(60000),
       "an array of more than"},
      {"negative members", header().u8(4).i32(1).str("C").i32(-1), "declares -1 members"},
      {"nulls beyond array", header().u8(16).i32(1).i32(2).u8(13).u8(3), "beyond the array's length"},
      {"nulls as member", header().u8(4).i32(1).str("C").i32(1).str("v").u8(2).u8(13).u8(2),
       "a run of nulls outside an array"},
      {"zero nulls", header().u8(16).i32(1).i32(2).u8(14).i32(0), "a run of 0 nulls"},
      {"too deep", nested(40), "nested deeper than 32"},
      {"dangling reference",
       header().u8(4).i32(1).str("C").i32(1).str("v").u8(2).u8(9).i32(7).u8(11),
       "a reference to object 7"},
      {"id twice", intClass(intClass(s = header(), 1, 0), 1, 0).u8(11), "object id 1 appears twice"},
      {"id zero", header(0).u8(6).i32(0).str("x").u8(11), "an object with id 0"},
      {"bytes after end", header().u8(6).i32(1).str("x").u8(11).u8(0), "1 bytes follow MessageEnd"},
      {"no MessageEnd", header().u8(6).i32(1).str("x"), "the stream ends inside a record"},
      {"MessageEnd in object", header().u8(4).i32(1).str("C").i32(1).str("v").u8(2).u8(11),
       "MessageEnd inside an object"},
      {"Boolean 2", header().u8(4).i32(1).str("C").i32(1).str("b").u8(0).u8(1).u8(2),
       "a Boolean value of 2"},
      {"exponent decimal", header().u8(4).i32(1).str("C").i32(1).str("d").u8(0).u8(5).str("1e3"),
       "the Decimal text \"1e3\" is refused"},
      {"unknown primitive", header().u8(4).i32(1).str("C").i32(1).str("p").u8(0).u8(4),
       "unknown primitive type 4"},
      {"unknown member type", header().u8(4).i32(1).str("C").i32(1).str("p").u8(9),
       "unknown member type 9"},
      {"unknown metadata", header().u8(1).i32(1).i32(9), "the class of object 9, which has not been read"},
      {"undeclared library", header().u8(5).i32(1).str("C").i32(0).i32(3), "library 3, which is not declared"},
      {"library twice", header().u8(12).i32(2).str("L").u8(12).i32(2).str("L"), "library id 2 is declared twice"},
      {"reference at top", header().u8(9).i32(1), "a MemberReference outside any object"},
      {"missing root", header(5).u8(6).i32(1).str("x").u8(11), "the root object 5 is not in the stream"},
      {"bad Char", header().u8(4).i32(1).str("C").i32(1).str("c").u8(0).u8(3).u8(0xFF),
       "not one valid UTF-8 character"},
  };
}

TEST(Nrbf, RefusesMalformedStreamsWithTheReason) {
  for (const Refusal& r : refusals()) {
    try {
      readDocument(r.stream.b);
      ADD_FAILURE() << r.name << ": accepted";
    } catch (const FormatError& e) {
      // The reason is matched, not just the exception type, so a stream refused for some other
      // fault fails the test.
      EXPECT_NE(std::string(e.what()).find(r.reason), std::string::npos)
          << r.name << ": " << e.what();
      EXPECT_LE(e.offset, r.stream.b.size()) << r.name;
    }
  }
}

TEST(Nrbf, LimitsBoundRecordsAndValues) {
  Limits few;
  few.maxRecords = 3;
  EXPECT_THROW(readDocument(writtenGraph(), few), FormatError);

  // Runs of nulls cost five bytes each but would fill memory: they count too.
  Bytes s = header(1);
  // Five arrays of 65536 nulls make 327680 values out of a few dozen bytes. The message looked for
  // is the one about the total over the stream.
  for (int id = 1; id <= 5; ++id) {
    s.u8(16).i32(id).i32(65536).u8(14).i32(65536);
  }
  s.u8(11);
  try {
    readDocument(s.b);
    ADD_FAILURE() << "accepted";
  } catch (const FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("values in the stream"), std::string::npos) << e.what();
  }

  Limits small;
  // Ten bytes is less than the 17 of the stream header alone.
  small.maxBytes = 10;
  EXPECT_THROW(readDocument(writtenGraph(), small), FormatError);
}

TEST(Nrbf, GenericNamesLoseTheirAssemblies) {
  const auto name = parseGenericName(
      "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib, Version=4.0.0.0],"
      "[System.Collections.Generic.List`1[[System.String, mscorlib]], mscorlib]]");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->base, "System.Collections.Generic.Dictionary`2");
  // An argument ends at its first comma, even when that comma lies inside a nested generic name.
  // That is why the second one stops after "System.String" with its brackets still open.
  EXPECT_EQ(name->arguments,
            (std::vector<std::string>{"System.Int32", "System.Collections.Generic.List`1[[System.String"}));
  // In turn: no brackets, a missing closing bracket, single brackets, text after the end, and text
  // between two arguments.
  for (const char* bad : {"System.Int32", "A[[B]", "A[B]", "A[[B]]x", "A[[B]x[C]]"}) {
    EXPECT_FALSE(parseGenericName(bad)) << bad;
  }
}

// Bucket-table sizes as Mono's Dictionary grows: the entry count at which each
// size appears.
TEST(Nrbf, HashSizesGrowLikeDotNet) {
  const std::vector<std::pair<int, int>> growth{
      {1, 3},     {4, 7},     {8, 17},     {18, 37},    {38, 89},    {90, 197},   {198, 431},
      {432, 919}, {920, 1931}, {1932, 4049}, {4050, 8419}, {8420, 17519}, {17520, 36353}};
  // Zero stands for a table not made yet; the first entry makes it with hashPrime(0).
  int size = 0;
  std::vector<std::pair<int, int>> seen;
  for (int entries = 1; entries <= 20000; ++entries) {
    const int before = size;
    if (size == 0) {
      size = hashPrime(0);
    } else if (entries - 1 == size) {
      size = expandedHashSize(size);
    }
    if (size != before) {
      seen.emplace_back(entries, size);
    }
  }
  EXPECT_EQ(seen, growth);
  EXPECT_EQ(hashPrime(7199370), 7199371);  // beyond the table: next prime with (p - 1) % 101 != 0
}

}  // namespace
