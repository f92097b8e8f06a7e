// Typed JSON field access: the readers and writers of every shape, as tables of cases.
#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tunebank_testing.h"
#include "t_database_access.h"

using tunebank_test::parse;
using tunebank_test::render;

namespace {

// A field's elements as text: numbers in decimal, separated by blanks.
template <class T, size_t N>
std::string join(const T (&elements)[N]) {
  // The result is built in a stream so that one template serves floating-point, integer and
  // Boolean fields. A float or double takes the stream's default format, so 9.f prints as "9" and
  // 0.5 as "0.5", and the expected texts in the tables must be written that way.
  std::ostringstream out;
  for (size_t i = 0; i < N; ++i) {
    out << (i == 0 ? "" : " ");
    // One-byte elements go through int because a stream prints uint8_t and int8_t as characters:
    // the byte 44 would come out as a comma instead of "44". A bool also takes this branch and
    // gives 0 or 1.
    if constexpr (sizeof(T) == 1) {
      out << static_cast<int>(elements[i]);
    } else {
      out << elements[i];
    }
  }
  return out.str();
}

// T is deduced from the array and from the value, and both must agree exactly. That is why callers
// write 9.f, 9u or uint8_t{9}: a plain 9 for a float array would not compile.
template <class T, size_t N>
void fill(T (&elements)[N], T value) {
  for (T& element : elements) element = value;
}

// A reader moves a member into a field; field is the field afterwards, document the object.
struct ReaderCase {
  // Added to each failed expectation, since all cases run in one test and the loop gives no other
  // hint of which one failed.
  const char* pName;
  // Null stands for a case whose reader is called without an object. The test still parses "{}"
  // for it, and the case's lambda ignores that document and passes nullptr itself.
  const char* pDocument;
  // Each lambda owns a local field of its own type, calls one reader on it and leaves the field's
  // text in pField. Keeping the type inside the lambda lets fields of different types share one
  // table.
  std::function<int(TJsonValue_t* pValue, std::string* pField)> read;
  // An out-of-range answer does not mean that nothing was stored. With 300 for one byte the low
  // eight bits are kept, 300 - 256 = 44, and RET_OUT_OF_RANGE is answered. Without the check, 1000
  // leaves 232 in the byte, which is -24 as int8_t, and the answer is RET_SUCCESS. A refused Bayer
  // name, by contrast, leaves the field alone.
  int answer;
  // The uneven flat matrix shows how to work out an expectation. Row 0 puts 1 2 3 at 0. Row 1 has
  // one element, so it lands at 1 * 1 and overwrites the 2 with 4. Row 2 has two and lands at 2 *
  // 2 = 4. Row 3 would start at 3 * 3 = 9, beyond six elements, and is dropped. Position 3 is
  // never reached and holds zero, hence "1 4 3 0 5 6".
  std::string field;
  // Null skips the comparison. Only the absent-member case sets it, because there the read itself
  // changes the document by adding "bitWidth" as null.
  const char* pAfter;  // the object after the read, when it matters
};

// Fields start with 9 in every element, so that an unchanged field shows.
const ReaderCase kReaderCases[] = {
    {"absent member: unchanged and added as null", R"({"a":1})",
     [](TJsonValue_t* p, std::string* f) { uint8_t v[1] = {9}; int r = TDatabaseAccess_integer(p, v, 1, "bitWidth"); *f = join(v); return r; },
     RET_NOT_AVAILABLE, "9", R"({"a":1,"bitWidth":null})"},
    {"null member: unchanged", R"({"v":null})",
     [](TJsonValue_t* p, std::string* f) { float v[2]; fill(v, 9.f); int r = TDatabaseAccess_floats(p, v, 2, "v"); *f = join(v); return r; },
     RET_NOT_AVAILABLE, "9 9", nullptr},
    {"empty array: unchanged", R"({"v":[]})",
     [](TJsonValue_t* p, std::string* f) { bool v[2] = {true, true}; int r = TDatabaseAccess_bools(p, v, 2, "v"); *f = join(v); return r; },
     RET_NOT_AVAILABLE, "1 1", nullptr},
    {"empty object: unchanged", R"({"v":{}})",
     [](TJsonValue_t* p, std::string* f) { uint16_t v[1] = {9}; int r = TDatabaseAccess_integer(p, v, 2, "v"); *f = join(v); return r; },
     RET_NOT_AVAILABLE, "9", nullptr},
    {"no object at all", nullptr,
     [](TJsonValue_t*, std::string* f) { float v[1] = {9}; int r = TDatabaseAccess_float(nullptr, v, "v"); *f = join(v); return r; },
     RET_NOT_AVAILABLE, "9", nullptr},
    {"300 into one byte: truncated, out of range", R"({"v":300})",
     [](TJsonValue_t* p, std::string* f) { uint8_t v[1] = {9}; int r = TDatabaseAccess_integer(p, v, 1, "v"); *f = join(v); return r; },
     RET_OUT_OF_RANGE, "44", nullptr},
    {"-1 into two bytes: all ones", R"({"v":-1})",
     [](TJsonValue_t* p, std::string* f) { uint16_t v[1] = {9}; int r = TDatabaseAccess_integer(p, v, 2, "v"); *f = join(v); return r; },
     RET_SUCCESS, "65535", nullptr},
    {"4294967295 fits four bytes, 4294967296 does not", R"({"v":[4294967295,4294967296,-2147483648]})",
     [](TJsonValue_t* p, std::string* f) { uint32_t v[3]; fill(v, 9u); int r = TDatabaseAccess_integers(p, v, 4, 3, "v"); *f = join(v); return r; },
     RET_OUT_OF_RANGE, "4294967295 0 2147483648", nullptr},
    {"eight bytes take the value as it is", R"({"v":-9223372036854775807})",
     [](TJsonValue_t* p, std::string* f) { int64_t v[1] = {9}; int r = TDatabaseAccess_integer(p, v, 8, "v"); *f = join(v); return r; },
     RET_SUCCESS, "-9223372036854775807", nullptr},
    {"every element stored, the first misfit answered", R"({"v":[1,300,-129,2]})",
     [](TJsonValue_t* p, std::string* f) { uint8_t v[4]; fill(v, uint8_t{9}); int r = TDatabaseAccess_integers(p, v, 1, 4, "v"); *f = join(v); return r; },
     RET_OUT_OF_RANGE, "1 44 127 2", nullptr},
    {"stride 0 stores nothing", R"({"v":[1]})",
     [](TJsonValue_t* p, std::string* f) { uint8_t v[1] = {9}; int r = TDatabaseAccess_integers(p, v, 0, 1, "v"); *f = join(v); return r; },
     RET_NOT_AVAILABLE, "9", nullptr},
    {"signed check: 200 does not fit a signed byte", R"({"v":[200,-100]})",
     [](TJsonValue_t* p, std::string* f) { int8_t v[2]; fill(v, int8_t{9}); int r = TDatabaseAccess_integers_s(p, true, v, 1, 2, "v"); *f = join(v); return r; },
     RET_OUT_OF_RANGE, "-56 -100", nullptr},
    {"unsigned without check: 1000 into a byte", R"({"v":[1000]})",
     [](TJsonValue_t* p, std::string* f) { int8_t v[1] = {9}; int r = TDatabaseAccess_integers_s(p, false, v, 1, 1, "v"); *f = join(v); return r; },
     RET_SUCCESS, "-24", nullptr},
    {"conversions to integers: float truncated, Boolean 0 or 1, text 0", R"({"v":[2.9,-2.9,true,"7"]})",
     [](TJsonValue_t* p, std::string* f) { int16_t v[4]; fill(v, int16_t{9}); int r = TDatabaseAccess_integers(p, v, 2, 4, "v"); *f = join(v); return r; },
     RET_SUCCESS, "2 -2 1 0", nullptr},
    {"conversions to Booleans: non-zero integers are true, texts false", R"({"v":[5,0,"true",false]})",
     [](TJsonValue_t* p, std::string* f) { bool v[4]; fill(v, true); int r = TDatabaseAccess_bools(p, v, 4, "v"); *f = join(v); return r; },
     RET_SUCCESS, "1 0 0 0", nullptr},
    {"array shorter than the field: the rest zero", R"({"v":[1,2,3]})",
     [](TJsonValue_t* p, std::string* f) { float v[5]; fill(v, 9.f); int r = TDatabaseAccess_floats(p, v, 5, "v"); *f = join(v); return r; },
     RET_SUCCESS, "1 2 3 0 0", nullptr},
    {"array longer than the field: the first elements", R"({"v":[1,2,3,4,5,6]})",
     [](TJsonValue_t* p, std::string* f) { float v[4]; fill(v, 9.f); int r = TDatabaseAccess_floats(p, v, 4, "v"); *f = join(v); return r; },
     RET_SUCCESS, "1 2 3 4", nullptr},
    {"a number where an array is expected: zero", R"({"v":7})",
     [](TJsonValue_t* p, std::string* f) { double v[2]; fill(v, 9.0); int r = TDatabaseAccess_doubles(p, v, 2, "v"); *f = join(v); return r; },
     RET_SUCCESS, "0 0", nullptr},
    {"an object where an array is expected: zero", R"({"v":{"a":1,"b":2}})",
     [](TJsonValue_t* p, std::string* f) { int32_t v[3]; fill(v, 9); int r = TDatabaseAccess_integers(p, v, 4, 3, "v"); *f = join(v); return r; },
     RET_SUCCESS, "0 0 0", nullptr},
    {"two levels: rows clamped and zero-filled", R"({"v":[[1,2,3],[4],5]})",
     [](TJsonValue_t* p, std::string* f) { uint16_t v[3][2]; memset(v, 9, sizeof v); int r = TDatabaseAccess_intergers22(p, v, 2, 3, 2, "v");
                                           // The field was filled with bytes of 9, so each
                                           // expected zero was written by the reader. Row [1,2,3]
                                           // loses its 3, row [4] is filled up to 4 0, and the
                                           // plain 5 is no row and gives 0 0. The copy to a flat
                                           // array is needed because join would otherwise take
                                           // each row as one element.
                                           uint16_t* e = &v[0][0]; uint16_t flat[6]; memcpy(flat, e, sizeof flat); *f = join(flat); return r; },
     RET_SUCCESS, "1 2 4 0 0 0", nullptr},
    {"three levels of floats", R"({"v":[[[1,2],[3]],[[4,5,6]]]})",
     [](TJsonValue_t* p, std::string* f) { float v[2][2][2]; float flat[8]; int r = TDatabaseAccess_floats33(p, &v[0][0][0], 2, 2, 2, "v");
                                           // The field has no start value here, so the expected
                                           // text holds only if the reader stores all eight
                                           // floats. Block 0 gives 1 2 and 3 0. Block 1 has a
                                           // single row, cut to 4 5, and its absent second row
                                           // becomes 0 0.
                                           memcpy(flat, v, sizeof flat); *f = join(flat); return r; },
     RET_SUCCESS, "1 2 3 0 4 5 0 0", nullptr},
    {"three levels of integers", R"({"v":[[[1],[2,3]]]})",
     [](TJsonValue_t* p, std::string* f) { uint8_t v[1][2][2]; uint8_t flat[4]; int r = TDatabaseAccess_intergers33(p, v, 1, 1, 2, 2, "v");
                                           // The first number after the field is the element size
                                           // in bytes, and the three after it are the dimensions,
                                           // here one block of two rows of two. Row [1] is filled
                                           // up to 1 0 and row [2,3] fits as it is.
                                           memcpy(flat, v, sizeof flat); *f = join(flat); return r; },
     RET_SUCCESS, "1 0 2 3", nullptr},
    {"flat matrix from rows", R"({"v":[[1,2,3],[4,5,6]]})",
     [](TJsonValue_t* p, std::string* f) { float v[6]; fill(v, 9.f); int r = TDatabaseAccess_floats21(p, v, 6, "v"); *f = join(v); return r; },
     RET_SUCCESS, "1 2 3 4 5 6", nullptr},
    {"flat matrix: each row at its index times its own size, none beyond the field", R"({"v":[[1,2,3],[4],[5,6],[7,8,9]]})",
     [](TJsonValue_t* p, std::string* f) { float v[6]; fill(v, 9.f); int r = TDatabaseAccess_floats21(p, v, 6, "v"); *f = join(v); return r; },
     RET_SUCCESS, "1 4 3 0 5 6", nullptr},
    {"a 30-character text into 20 bytes keeps 19 and the terminator", R"({"v":"abcdefghijklmnopqrstuvwxyz0123"})",
     [](TJsonValue_t* p, std::string* f) { char v[20]; memset(v, 'x', sizeof v); int r = TDatabaseAccess_chars(p, v, 20, "v");
                                           *f = std::string(v, strnlen(v, sizeof v)) + "|" + std::to_string(v[19]); return r; },
     RET_SUCCESS, "abcdefghijklmnopqrs|0", nullptr},
    {"a number where a text is expected: empty", R"({"v":12})",
     [](TJsonValue_t* p, std::string* f) { char v[8] = "keep"; int r = TDatabaseAccess_chars(p, v, 8, "v"); *f = v; return r; },
     RET_SUCCESS, "", nullptr},
    {"texts: cut, and empty for what is not a text", R"({"v":["ab",5,"toolong"]})",
     [](TJsonValue_t* p, std::string* f) { char v[3][4]; memset(v, 'x', sizeof v); int r = TDatabaseAccess_chars22(p, &v[0][0], 3, 4, "v");
                                           *f = std::string(v[0]) + "," + v[1] + "," + v[2]; return r; },
     RET_SUCCESS, "ab,,too", nullptr},
    {"Bayer pattern by name", R"({"v":"GBRG"})",
     [](TJsonValue_t* p, std::string* f) { uint8_t v[1] = {9}; int r = TDatabaseAccess_chars2rgb(p, v, "v"); *f = join(v); return r; },
     RET_SUCCESS, "2", nullptr},
    {"Bayer pattern in lower case: refused, unchanged", R"({"v":"gbrg"})",
     [](TJsonValue_t* p, std::string* f) { uint8_t v[1] = {9}; int r = TDatabaseAccess_chars2rgb(p, v, "v"); *f = join(v); return r; },
     RET_OUT_OF_RANGE, "9", nullptr},
    {"scalars from numbers", R"({"b":3,"f":2,"d":0.5})",
     [](TJsonValue_t* p, std::string* f) { bool b = false; float x = 0; double d = 0;
                                           // The answers are joined with | and not ||, so all
                                           // three readers run whatever the first one answers, and
                                           // three RET_SUCCESS answers give RET_SUCCESS again.
                                           int r = TDatabaseAccess_bool(p, &b, "b") | TDatabaseAccess_float(p, &x, "f") | TDatabaseAccess_double(p, &d, "d");
                                           // The integer 3 reads as true and prints as 1, since
                                           // the stream is not set to print Booleans as words.
                                           std::ostringstream o; o << b << " " << x << " " << d; *f = o.str(); return r; },
     RET_SUCCESS, "1 2 0.5", nullptr},
};

// Runs the whole table with non-fatal expectations, so one failing case does not hide the ones
// after it.
TEST(AccessReaders, MoveAMemberIntoAField) {
  for (const ReaderCase& c : kReaderCases) {
    // Each case parses its own document, because a reader can add a member and a shared document
    // would carry that into the next case. The variable must outlive the calls below: they work on
    // the bare pointer that get() lends.
    auto document = parse(c.pDocument != nullptr ? c.pDocument : "{}");
    std::string field;
    // The reader runs inside this expectation and fills field as a side effect, so the comparison
    // of field has to come after it.
    EXPECT_EQ(c.answer, c.read(document.get(), &field)) << c.pName;
    EXPECT_EQ(c.field, field) << c.pName;
    if (c.pAfter != nullptr) {
      EXPECT_EQ(c.pAfter, render(document.get())) << c.pName;
    }
  }
}

// A writer moves a field into a member of the object given.
struct WriterCase {
  // Names the case in a failure message, as in the reader table.
  const char* pName;
  // What the receiver holds before the write. It matters where a writer appends to a member,
  // replaces it in place or meets something that is not an object, as with "[1]".
  const char* pDocument;
  // The lambda supplies the field's value itself and gets only the document, so the effect of a
  // write is seen solely in the rendered text. Some lambdas call two writers and join their
  // answers with |.
  std::function<int(TJsonValue_t* pValue)> write;
  int answer;
  // Compared for every case, the refused ones included: a Bayer value of 4 must leave "{}" and an
  // array as receiver must stay "[1]".
  const char* pAfter;
};

// There are seven elements, and the last serves the partial-row case: seven floats with a stride
// of 3 make 7 / 3 = 2 whole rows, so the 7 must not appear in the document. The other cases pass
// smaller counts and stop before it.
const float kSix[] = {1, 2, 3, 4, 5, 6, 7};
// The writers receive these as plain memory with an element size of 2, so the sign comes from the
// flag alone. The first element, with all sixteen bits set, is written as 65535 when the flag is
// false and as -1 when it is true.
const int16_t kSigned[] = {-1, 2, -3, 4};

// Two rules are easy to confuse here. A one-level array writer appends to an array already in the
// member, so [9] becomes [9,65535,2], while a nested writer replaces the member's content and
// keeps its position among the keys. Likewise a single float is cut to six decimals, 0.123456,
// whereas an element of an array keeps its widened value, which renders as 0.123457.
const WriterCase kWriterCases[] = {
    {"one float: six decimals, truncated", "{}",
     [](TJsonValue_t* p) { float v = 0.1234567f; return TDatabaseAccess_float_(p, &v, "v"); }, RET_SUCCESS, R"({"v":0.123456})"},
    {"float arrays: widened exactly", "{}",
     [](TJsonValue_t* p) { float v[] = {0.1234567f}; return TDatabaseAccess_floats_(p, v, 1, "v"); }, RET_SUCCESS, R"({"v":[0.123457]})"},
    {"one gain of 1.0000001 is 1", "{}",
     [](TJsonValue_t* p) { float v = 1.0000001f; return TDatabaseAccess_float_(p, &v, "v"); }, RET_SUCCESS, R"({"v":1.0})"},
    {"a double as it is", "{}",
     [](TJsonValue_t* p) { double v[] = {0.25, -2}; return TDatabaseAccess_double_(p, v, "d") | TDatabaseAccess_doubles_(p, v, 2, "a"); },
     RET_SUCCESS, R"({"d":0.25,"a":[0.25,-2.0]})"},
    {"no Booleans: the member stays null", "{}",
     [](TJsonValue_t* p) { bool v[1] = {true}; return TDatabaseAccess_bools_(p, v, 0, "v"); }, RET_SUCCESS, R"({"v":null})"},
    {"one-level arrays append to what the member holds", R"({"v":[9]})",
     [](TJsonValue_t* p) { return TDatabaseAccess_integers_(p, false, kSigned, 2, 2, "v"); }, RET_SUCCESS, R"({"v":[9,65535,2]})"},
    {"integers: unsigned or sign-extended by the caller's choice", "{}",
     [](TJsonValue_t* p) { return TDatabaseAccess_integer_(p, false, kSigned, 2, "u") | TDatabaseAccess_integer_(p, true, kSigned, 2, "s"); },
     RET_SUCCESS, R"({"u":65535,"s":-1})"},
    {"eight-byte integers", "{}",
     [](TJsonValue_t* p) { uint64_t v = 1ull << 40; return TDatabaseAccess_integer_(p, false, &v, 8, "v"); }, RET_SUCCESS,
     R"({"v":1099511627776})"},
    {"nested arrays replace the member in its place", R"({"a":1,"v":[9],"b":2})",
     [](TJsonValue_t* p) { return TDatabaseAccess_intergers22_(p, true, kSigned, 2, 2, 2, "v"); }, RET_SUCCESS,
     R"({"a":1,"v":[[-1,2],[-3,4]],"b":2})"},
    {"three levels of integers", "{}",
     [](TJsonValue_t* p) { return TDatabaseAccess_intergers33_(p, true, kSigned, 2, 2, 1, 2, "v"); }, RET_SUCCESS, R"({"v":[[[-1,2]],[[-3,4]]]})"},
    {"float[0][4]: an empty array", "{}",
     [](TJsonValue_t* p) { return TDatabaseAccess_floats22_(p, kSix, 0, 4, "v"); }, RET_SUCCESS, R"({"v":[]})"},
    {"float rows", "{}",
     [](TJsonValue_t* p) { return TDatabaseAccess_floats22_(p, kSix, 2, 2, "v") | TDatabaseAccess_floats33_(p, kSix, 1, 1, 2, "w"); },
     RET_SUCCESS, R"({"v":[[1.0,2.0],[3.0,4.0]],"w":[[[1.0,2.0]]]})"},
    {"a flat matrix as rows of its stride", "{}",
     [](TJsonValue_t* p) { return TDatabaseAccess_floats21_(p, kSix, 6, "v", 3); }, RET_SUCCESS, R"({"v":[[1.0,2.0,3.0],[4.0,5.0,6.0]]})"},
    {"a flat matrix: a partial last row is not written", "{}",
     [](TJsonValue_t* p) { return TDatabaseAccess_floats21_(p, kSix, 7, "v", 3); }, RET_SUCCESS, R"({"v":[[1.0,2.0,3.0],[4.0,5.0,6.0]]})"},
    {"a flat matrix of stride 0: an empty array", "{}",
     [](TJsonValue_t* p) { return TDatabaseAccess_floats21_(p, kSix, 6, "v", 0); }, RET_SUCCESS, R"({"v":[]})"},
    {"an empty text renders as null", "{}",
     [](TJsonValue_t* p) { return TDatabaseAccess_chars_(p, "", "v"); }, RET_SUCCESS, R"({"v":null})"},
    {"an existing key keeps its place", R"({"a":1,"v":0,"b":2})",
     [](TJsonValue_t* p) { return TDatabaseAccess_chars_(p, "x", "v"); }, RET_SUCCESS, R"({"a":1,"v":"x","b":2})"},
    {"texts of fixed length, one unterminated", "{}",
     [](TJsonValue_t* p) { const char v[2][3] = {{'a', 'b', 'c'}, {'d', 0, 0}}; return TDatabaseAccess_chars22_(p, &v[0][0], 2, 3, "v"); },
     RET_SUCCESS, R"({"v":["abc","d"]})"},
    {"Bayer pattern by value", "{}",
     [](TJsonValue_t* p) { uint8_t v = 3; return TDatabaseAccess_chars2rgb_(p, &v, "v"); }, RET_SUCCESS, R"({"v":"BGGR"})"},
    {"Bayer pattern out of range: nothing written", "{}",
     [](TJsonValue_t* p) { uint8_t v = 4; return TDatabaseAccess_chars2rgb_(p, &v, "v"); }, RET_OUT_OF_RANGE, "{}"},
    {"a receiver that is no object", "[1]",
     [](TJsonValue_t* p) { bool v = true; return TDatabaseAccess_bool_(p, &v, "v"); }, RET_INVALID_PARM, "[1]"},
};

TEST(AccessWriters, MoveAFieldIntoAMember) {
  for (const WriterCase& c : kWriterCases) {
    // A fresh document for each case, since writers change it and some of them append.
    auto document = parse(c.pDocument);
    EXPECT_EQ(c.answer, c.write(document.get())) << c.pName;
    // Comparing the rendered text checks the order of the keys and the number format as well as
    // the values: a whole float must show as 1.0, an integer without a point.
    EXPECT_EQ(c.pAfter, render(document.get())) << c.pName;
  }
}

// Sub-records of two integers for the objects accessors.
struct Pair {
  // Both members are four bytes wide, which is the size the two callbacks below pass for them. A
  // change of type here has to be made there too.
  int32_t a;
  int32_t b;
};

// Called once for an item, with the item's JSON value and the bytes of the record it belongs to.
// The record comes as char* because the objects accessor knows only its size, so the cast is right
// only for arrays of Pair.
int pairParse(TJsonValue_t* pValue, char* pRecord) {
  // A code other than RET_SUCCESS tells the accessor that the item could not be read. The check
  // comes before any field is touched.
  if (pValue == nullptr) return RET_INVALID_PARM;
  auto* pPair = reinterpret_cast<Pair*>(pRecord);
  // The answers of both reads are dropped on purpose of the cases below: an item {"a":1} without
  // "b" still counts as read. The reader leaves an absent field as it was, so the 0 expected for b
  // depends on the record being zeroed before this callback sees it.
  TDatabaseAccess_integer(pValue, &pPair->a, 4, "a");
  TDatabaseAccess_integer(pValue, &pPair->b, 4, "b");
  return RET_SUCCESS;
}

// The parameters come in the opposite order to pairParse, record first and JSON value second. The
// signed flag is true so that -1 is written as -1 and not as 4294967295.
int pairSerialize(char* pRecord, TJsonValue_t* pValue) {
  auto* pPair = reinterpret_cast<Pair*>(pRecord);
  return TDatabaseAccess_integer_(pValue, true, &pPair->a, 4, "a") | TDatabaseAccess_integer_(pValue, true, &pPair->b, 4, "b");
}

TEST(AccessObjects, ReadAndWriteSubRecordsThroughTheirCallbacks) {
  struct Case {
    const char* pName;
    const char* pDocument;
    int answer;
    // The two records as four numbers: a and b of the first, then a and b of the second.
    std::string pairs;
  };
  // With room for two records, a single item leaves the second record 0 0, and of three items the
  // {"a":3} is dropped. Only an absent member leaves the nines in place: the object in the third
  // case zeroes both records although it answers with an error.
  const Case cases[] = {
      {"fewer items: the rest zero", R"({"v":[{"a":1,"b":2}]})", RET_SUCCESS, "1 2 0 0"},
      {"more items: the first", R"({"v":[{"a":1},{"b":2},{"a":3}]})", RET_SUCCESS, "1 0 0 2"},
      {"an item that is no record: its code, the rest zero", R"({"v":{"x":{"a":1},"y":{}}})", RET_INVALID_PARM, "0 0 0 0"},
      {"no member: unchanged", R"({})", RET_NOT_AVAILABLE, "9 9 9 9"},
  };
  for (const Case& c : cases) {
    // Starting from 9 keeps "not touched" apart from "set to zero", which the expected texts rely
    // on.
    Pair pairs[2] = {{9, 9}, {9, 9}};
    auto document = parse(c.pDocument);
    EXPECT_EQ(c.answer, TDatabaseAccess_objects(document.get(), pairs, sizeof(Pair), 2, "v", pairParse)) << c.pName;
    // Copied member by member into a plain array because join prints elements and has no output
    // for a Pair.
    int32_t flat[4] = {pairs[0].a, pairs[0].b, pairs[1].a, pairs[1].b};
    EXPECT_EQ(c.pairs, join(flat)) << c.pName;
  }
  const Pair pairs[2] = {{-1, 2}, {3, 4}};
  // The member already holds one item, to show that records are appended behind it and do not
  // replace it.
  auto document = parse(R"({"v":[0]})");
  EXPECT_EQ(RET_SUCCESS, TDatabaseAccess_objects_(document.get(), pairs, sizeof(Pair), 2, "v", pairSerialize));
  EXPECT_EQ(R"({"v":[0,{"a":-1,"b":2},{"a":3,"b":4}]})", render(document.get()));
}

// The accessor only sizes the array and hands back the member. It copies no values: [1,2,3] with
// two elements held before gives 7 7 0, and the reading is left to a later step.
TEST(AccessCalloc, SizesAHeapArrayToTheMember) {
  struct Case {
    const char* pName;
    const char* pDocument;
    // Zero means that the case starts with a null pointer instead of an empty block.
    size_t before;  // elements held before, each 7
    size_t after;
    std::string elements;
  };
  const Case cases[] = {
      {"grows, keeping the old and zeroing the new", R"({"v":[1,2,3]})", 2, 3, "7 7 0"},
      {"shrinks, keeping the first", R"({"v":[1]})", 3, 1, "7"},
      {"allocates zeroed when there was none", R"({"v":[1,2]})", 0, 2, "0 0"},
      {"a missing member: none", R"({})", 2, 0, ""},
  };
  for (const Case& c : cases) {
    // The block has to come from malloc, because the accessor may resize or release it and the
    // test frees whatever is left.
    auto* pElements = c.before == 0 ? nullptr : static_cast<uint16_t*>(malloc(c.before * sizeof(uint16_t)));
    for (size_t i = 0; i < c.before; ++i) pElements[i] = 7;
    size_t length = c.before;
    TJsonValue_t* pMember = nullptr;
    auto document = parse(c.pDocument);
    // From the call on, only pData may be used. The accessor can move the block and update pData,
    // after which pElements would point to released memory.
    void* pData = pElements;
    // The missing member is a success too: the length becomes 0, and there are no elements left to
    // read.
    EXPECT_EQ(RET_SUCCESS, TDatabaseAccess_calloc(document.get(), &pMember, &pData, sizeof(uint16_t), &length, "v")) << c.pName;
    EXPECT_EQ(c.after, length) << c.pName;
    // The member returned must be the very node in the document, not a copy, so pointers are
    // compared. The document therefore has to stay alive as long as pMember is used.
    EXPECT_EQ(TJsonValue_member2(document.get(), "v"), pMember) << c.pName;
    std::string elements;
    // Runs to the new length, so an added element that was not zeroed would show in the text.
    for (size_t i = 0; i < length; ++i) elements += (i == 0 ? "" : " ") + std::to_string(static_cast<uint16_t*>(pData)[i]);
    EXPECT_EQ(c.elements, elements) << c.pName;
    // Frees the block the accessor left behind. Where that is a null pointer, free does nothing.
    free(pData);
  }
}

// A failed resize must behave as if it had not been called, so that the owner still has a valid
// pointer with a matching length and can free it.
TEST(AccessCalloc, KeepsTheOldArrayWhenTheNewOneCannotBeHad) {
  auto document = parse(R"({"v":[1,2,3]})");
  auto* pElements = static_cast<uint16_t*>(malloc(2 * sizeof(uint16_t)));
  pElements[0] = 5;
  pElements[1] = 6;
  void* pData = pElements;
  size_t length = 2;
  TJsonValue_t* pMember = nullptr;
  // Three elements of half the address space each: no block can hold them.
  EXPECT_EQ(RET_OUT_OF_MEMORY, TDatabaseAccess_calloc(document.get(), &pMember, &pData, SIZE_MAX / 2, &length, "v"));
  // Pointer, length and member are each checked, since an update of just one of them would leave
  // the caller with a length that does not fit its block.
  EXPECT_EQ(pElements, pData);
  EXPECT_EQ(2u, length);
  EXPECT_EQ(nullptr, pMember);
  // The old block is still readable and holds its last element, so it was neither freed nor
  // cleared.
  EXPECT_EQ(6, pElements[1]);
  // An element size of 0 is refused as a parameter error, separate from running out of memory, and
  // the block stays with the caller to be freed below.
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseAccess_calloc(document.get(), &pMember, &pData, 0, &length, "v"));
  free(pData);
}

}  // namespace
