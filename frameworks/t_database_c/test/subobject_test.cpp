// The shared sub-objects and their JSON forms.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tunebank_testing.h"
#include "t_database_common.h"

using tunebank_test::parse;
using tunebank_test::render;

namespace {

// Runs JSON text through the parse and serialize functions of a sub-object and compares the text
// that comes out. The table pairs each document with its expected output, and the test loop hands
// the parsed document to the case's own lambda, since the record type differs from case to case.
// Most cases start from a record filled with a known byte, so a member the parse leaves alone
// shows up in the output. Two further tests cover a coordinate above 32767 and the refusal of null
// arguments.
struct Case {
  const char* pName;
  // Parses the document into a sub-object that starts all 7, writes it into a new object and
  // answers what was written.
  std::function<std::string(TJsonValue_t* pDocument)> roundTrip;
  const char* pDocument;
  const char* pWritten;
};

// Sets every byte to 0x07, so an untouched 16-bit coordinate reads 0x0707 = 1799, the offset
// expected of the rectangle that gives none.
template <class T>
T sevens() {
  T value;
  memset(&value, 7, sizeof value);
  return value;
}

// The record comes in by value, so parsing changes a private copy.
template <class T>
std::string through(int (*pParse)(TJsonValue_t*, T*), int (*pSerialize)(T*, TJsonValue_t*), TJsonValue_t* pDocument, T value) {
  EXPECT_EQ(RET_SUCCESS, pParse(pDocument, &value));
  auto written = tunebank_test::object();
  EXPECT_EQ(RET_SUCCESS, pSerialize(&value, written.get()));
  return render(written.get());
}

const Case kCases[] = {
    {"a point", [](TJsonValue_t* p) { return through(TDatabasePoint_parse, TDatabasePoint_serialize, p, sevens<TDatabasePoint_t>()); },
     R"({"x":3,"y":4})", R"({"x":3,"y":4})"},
    {"a point's coordinates go out sign-extended and come back",
     [](TJsonValue_t* p) { return through(TDatabasePoint_parse, TDatabasePoint_serialize, p, sevens<TDatabasePoint_t>()); },
     R"({"x":-25536,"y":40000})", R"({"x":-25536,"y":-25536})"},
    {"a rectangle without offset keeps its offset",
     [](TJsonValue_t* p) { return through(TDatabaseRectangle_parse, TDatabaseRectangle_serialize, p, sevens<TDatabaseRectangle_t>()); },
     R"({"height":480,"width":640})", R"({"height":480,"offset":{"x":1799,"y":1799},"width":640})"},
    {"a whole rectangle",
     [](TJsonValue_t* p) { return through(TDatabaseRectangle_parse, TDatabaseRectangle_serialize, p, sevens<TDatabaseRectangle_t>()); },
     R"({"width":1920,"offset":{"y":2,"x":1},"height":1080})", R"({"height":1080,"offset":{"x":1,"y":2},"width":1920})"},
    {"a range", [](TJsonValue_t* p) { return through(TDatabaseRange_parse, TDatabaseRange_serialize, p, sevens<TDatabaseRange_t>()); },
     R"({"max":2.5,"min":0.5})", R"({"max":2.5,"min":0.5})"},
    {"a gain, each float to six decimals",
     [](TJsonValue_t* p) { return through(TDatabaseGain_parse, TDatabaseGain_serialize, p, TDatabaseGain_t{}); },
     R"({"red":1.0000001,"greenRed":0.25,"greenBlue":2,"blue":0.0000004})",
     R"({"blue":0.0,"greenBlue":2.0,"greenRed":0.25,"red":1.0})"},
};

TEST(SubObjects, ReadWhatIsThereAndWriteEveryMember) {
  for (const Case& c : kCases) {
    auto document = parse(c.pDocument);
    EXPECT_EQ(c.pWritten, c.roundTrip(document.get())) << c.pName;
  }
}

// 40000 is 0x9C40, which read as a signed 16-bit number is 40000 - 65536 = -25536. Parsing that
// number stores the same 16 bits, so the coordinate is 40000 again.
TEST(SubObjects, APointOfFortyThousandComesBackWhole) {
  TDatabasePoint_t point = {40000, 1};
  auto written = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabasePoint_serialize(&point, written.get()));
  EXPECT_EQ(R"({"x":-25536,"y":1})", render(written.get()));
  TDatabasePoint_t back = {};
  ASSERT_EQ(RET_SUCCESS, TDatabasePoint_parse(written.get(), &back));
  EXPECT_EQ(40000, back.x);
}

TEST(SubObjects, RefuseAMissingRecordOrObject) {
  // The document itself is valid, which leaves the null record as the reason for the refusal.
  auto document = parse("{}");
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseRectangle_parse(document.get(), nullptr));
  TDatabaseRange_t range = {};
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseRange_serialize(&range, nullptr));
}

}  // namespace
