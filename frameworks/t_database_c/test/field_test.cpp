// The field tables behind every record: the registration table, the shared layout of the
// gain-table auto records, and one JSON round trip for every record a table describes.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "auto_record.h"
#include "context.h"
#include "tunebank_testing.h"
#include "tunebank_field_testing.h"
#include "record.h"
#include "t_common_convert.h"
#include "t_database_access.h"

using tunebank_test::Database;
using tunebank_test::parse;
using tunebank_test::randomise;
using tunebank_test::render;

namespace {

using namespace tunebank;

// One expected row: the key and the record's size in bytes. Adding or widening a field in a record
// changes its size, and then both its row here and the total below must follow.
struct Registration {
  const char* pKey;
  size_t size;
};

// The whole registration table in its order: 57 records under 54 keys.
const Registration kRegistrations[] = {
    {"CLB", 81032},      {"2DNR_5_2", 84},   {"A2DNR_5_2", 23328}, {"3AI_2", 724},    {"BLS", 20},         {"ABLS", 8128},
    {"C_MODEL", 30},     {"CCM_1_1", 76},    {"ACCM_1_1", 3328},   {"CP_1_0", 88},    {"ACP_1_0", 8128},   {"CPD_1_1", 536},
    {"DPCC", 8270},      {"ADPCC", 48},      {"DMSC_2", 128},      {"ADMSC_2", 12528}, {"DVC", 6},         {"DG", 44},
    {"DUMP", 16},        {"EE_2", 340},      {"AEE_2", 112928},    {"EC_2", 76},      {"AE_4", 5620},      {"AES_2", 16400},
    {"RAM", 16},         {"FC", 32},         {"GC_2", 420},        {"AGC_2", 52928},  {"GTM", 632},        {"AGTM", 253848},
    {"GE", 32},          {"AGE", 3328},      {"HTG", 176},         {"HTG_2", 1056},   {"HTG", 176},        {"HTG_2", 1056},
    {"IPT", 168},        {"ISP", 28},        {"LSC_3", 8832},      {"ALSC_3", 3336},  {"IOControl", 4144}, {"MT", 3504},
    {"MISC", 83},        {"IOControl", 4144}, {"OPT", 304},        {"RGT", 28},       {"RGBIR_2_1", 108},  {"SS", 116864},
    {"ST", 8},           {"TL", 8},          {"TM", 2704},         {"WB_1_1", 44},    {"AWM", 21},         {"AWB_4", 4680},
    {"AWB_4_CD", 312},   {"WDR_5_2", 840},   {"AWDR_5_2", 213328},
};

// Checks the expected table against itself, without calling the database. A row edited by mistake
// shows up here as a wrong sum, apart from any change in the real registrations.
TEST(Registry, TheWholeTableAddsUp) {
  size_t total = 0;
  for (const Registration& row : kRegistrations) total += row.size;
  EXPECT_EQ(57u, std::size(kRegistrations));
  EXPECT_EQ(959094u, total);
}

TEST(Registry, RegistersEveryRecordInTheTableOrder) {
  const Rows rows = registrations();
  // Has to stop the test on a mismatch, since the loop indexes the expected table by the real row
  // number.
  ASSERT_EQ(std::size(kRegistrations), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_STREQ(kRegistrations[i].pKey, rows[i]->pKey) << i;
    EXPECT_EQ(kRegistrations[i].size, rows[i]->size) << kRegistrations[i].pKey;
  }
  Database database;
  const Context* pContext = contextOf(database.handle());
  size_t number = 0;
  ASSERT_EQ(RET_SUCCESS, TCommonMap_size(pContext->hMap, &number));
  // The map counts registrations, not distinct keys: IOControl, HTG and HTG_2 each appear twice,
  // which is why 54 keys give 57 entries.
  ASSERT_EQ(std::size(kRegistrations), number);
  for (size_t i = 0; i < number; ++i) {
    const char* pKey = nullptr;
    ASSERT_EQ(RET_SUCCESS, TCommonMap_key(pContext->hMap, i, &pKey));
    EXPECT_STREQ(kRegistrations[i].pKey, pKey) << i;
  }
}

// Two entries share a key, so a lookup must settle on one of them. If queries could land on
// either, a value written through one pointer would be missing from the next query's record.
TEST(Registry, AKeyRegisteredTwiceAlwaysGivesTheSameRecord) {
  Database database;
  const Context* pContext = contextOf(database.handle());
  for (const char* pTwice : {"IOControl", "HTG", "HTG_2"}) {
    size_t registered = 0;
    for (size_t i = 0; i < registrations().size(); ++i) {
      const char* pKey = nullptr;
      ASSERT_EQ(RET_SUCCESS, TCommonMap_key(pContext->hMap, i, &pKey));
      // Adds one for each entry whose key matches, so both registrations of the key have to be
      // present in the map.
      registered += strcmp(pKey, pTwice) == 0 ? 1 : 0;
    }
    EXPECT_EQ(2u, registered) << pTwice;
  }
  auto* pHistogram = database.query<TDatabaseHistogram_t>("HTG");
  // The marker is written through the first pointer, then the query is repeated. Equal addresses
  // and the value read back both show that it is one record.
  pHistogram->channel = 3;
  EXPECT_EQ(pHistogram, database.query<TDatabaseHistogram_t>("HTG"));
  EXPECT_EQ(3, database.query<TDatabaseHistogram_t>("HTG")->channel);
  auto* pFirst = database.query<TDatabaseMetaDriver_t>("IOControl");
  pFirst->output.alpha = 5;
  EXPECT_EQ(pFirst, database.query<TDatabaseMetaDriver_t>("IOControl"));
  EXPECT_EQ(5, database.query<TDatabaseMetaDriver_t>("IOControl")->output.alpha);
}

// A gain-table auto record of the common layout, as the block records have it.
struct FixtureTable {
  float gains[20];
  uint8_t strength[20];
  uint16_t curve[20][3];
  bool hdr;
};

// The TB_AUTO macros below are given the type but no member names, so the members they describe
// must keep the names used here. The two tests that follow show that tableNumber holds how many
// tables are in use, and that tableIdx and class_ stay out of the JSON.
struct FixtureAuto {
  bool enable;
  float damping;
  FixtureTable tables[20];
  size_t tableNumber;
  size_t tableIdx;
  char class_[20];
};

// Describes one entry of the tables array. It has to be defined ahead of the outer field list,
// which refers to it.
constexpr Field kFixtureTableFields[] = {
    TB_FIELD(FixtureTable, gains, "gains"),
    TB_FIELD(FixtureTable, strength, "strength"),
    TB_FIELD(FixtureTable, curve, "curve"),
    TB_FIELD(FixtureTable, hdr, "hdr"),
};
constexpr Table kFixtureTableTable = table<FixtureTable>(kFixtureTableFields);

// The order of the entries is the order in which members are written, so the expected texts below
// begin with enable, then damping, then tables.
constexpr Field kFixtureFields[] = {
    TB_AUTO_ENABLE(FixtureAuto),
    TB_FIELD(FixtureAuto, damping, "damping"),
    TB_AUTO_TABLES(FixtureAuto, kFixtureTableTable),
    TB_AUTO_TAIL(FixtureAuto),
};
constexpr Table kFixtureTable = table<FixtureAuto>(kFixtureFields);
// Has the same type as the registered rows, so the generic reset, parse and serialize calls work
// on the fixture too, and the round-trip tests can append it to their list.
const RecordType kFixtureRecord = {"fixture", &kFixtureTable, kFixtureTable.size};

// Tables as JSON: each with its gain as its first point, hdr set, or left out on request.
std::string tablesOf(int number, bool withHdr = true) {
  std::string text = "[";
  for (int i = 0; i < number; ++i) {
    // The gain is the index plus one, so a table can be recognised by its value: tablesOf(2) gives
    // [{"gains":[1],"hdr":true},{"gains":[2],"hdr":true}]. Each gains list has one item for twenty
    // places.
    text += (i == 0 ? "" : ",") + std::string(R"({"gains":[)") + std::to_string(i + 1) + "]" + (withHdr ? R"(,"hdr":true)" : "") + "}";
  }
  return text + "]";
}

TEST(AutoRecords, TakeAtMostTwentyTablesAndKeepTheRest) {
  struct Case {
    const char* pName;
    int held;             // tables filled before, each gain 99 and hdr set
    std::string document;
    size_t tableNumber;
    // Index 4 tells the cases apart. It is the fifth of 25 tables and takes gain 5, it lies past a
    // list of 3 and keeps 99, and it is 0 in a reset record that is given one table.
    float gain4;          // table 4's first point afterwards
    bool hdr0;
  };
  // A parse rewrites the count even when it leaves the tables alone: without a tables member it
  // falls from 5 to 0 while the old gains stay. In the last case the member is an object with two
  // numbers in it. Both count, giving 2, but neither changes a table.
  const Case cases[] = {
      {"no tables member: none in use, every table kept", 5, R"({"enable":true})", 0, 99, true},
      {"25 tables: the first 20", 0, R"({"tables":)" + tablesOf(25) + "}", 20, 5, true},
      {"3 tables over 5: the last two kept", 5, R"({"tables":)" + tablesOf(3) + "}", 3, 99, true},
      {"a table without hdr keeps its hdr", 5, R"({"tables":)" + tablesOf(1, false) + "}", 1, 99, true},
      {"a table without hdr in a reset record", 0, R"({"tables":)" + tablesOf(1, false) + "}", 1, 0, false},
      {"tables that are no objects pass", 5, R"({"tables":{"a":1,"b":2}})", 2, 99, true},
  };
  for (const Case& c : cases) {
    FixtureAuto record;
    // The record is an uninitialised local, so the reset supplies the zeros and false values that
    // the cases with no held tables expect.
    resetOf(kFixtureRecord, &record);
    for (int i = 0; i < c.held; ++i) {
      record.tables[i].gains[0] = 99;
      record.tables[i].hdr = true;
    }
    // Set before the parse, so that the 0 expected in the first case can come from nothing but the
    // parse.
    record.tableNumber = static_cast<size_t>(c.held);
    auto document = parse(c.document);
    EXPECT_EQ(RET_SUCCESS, parseOf(kFixtureRecord, document.get(), &record)) << c.pName;
    EXPECT_EQ(c.tableNumber, record.tableNumber) << c.pName;
    EXPECT_EQ(c.gain4, record.tables[4].gains[0]) << c.pName;
    EXPECT_EQ(c.hdr0, record.tables[0].hdr) << c.pName;
  }
}

// Text, count times, separated by commas.
std::string repeated(const std::string& text, int count) {
  std::string all;
  // The comma goes before each item but the first, so repeated("0", 3) gives "0,0,0" and a count
  // of 0 gives an empty text.
  for (int i = 0; i < count; ++i) all += (i == 0 ? "" : ",") + text;
  return all;
}

TEST(AutoRecords, WriteTheTablesInUseAtMostTwenty) {
  struct Case {
    size_t tableNumber;
    size_t written;
  };
  // The array has 20 places, so a count of 1000 must be cut to 20 on writing; following it would
  // read far past the record.
  const Case cases[] = {{0, 0}, {3, 3}, {20, 20}, {1000, 20}};
  for (const Case& c : cases) {
    FixtureAuto record;
    resetOf(kFixtureRecord, &record);
    record.tableNumber = c.tableNumber;
    // Both members get a value that is not empty, so their absence from the output shows they are
    // left out by rule and not because they were blank.
    record.tableIdx = 7;
    strcpy(record.class_, "Fixture");
    auto value = tunebank_test::object();
    ASSERT_EQ(RET_SUCCESS, serializeOf(kFixtureRecord, &record, value.get()));
    EXPECT_EQ(c.written, TJsonValue_size(TJsonValue_member2(value.get(), "tables"))) << c.tableNumber;
    EXPECT_EQ(nullptr, TJsonValue_member2(value.get(), "tableIdx"));
    EXPECT_EQ(nullptr, TJsonValue_member2(value.get(), "class_"));
  }
  FixtureAuto record;
  resetOf(kFixtureRecord, &record);
  record.tableNumber = 1;
  auto value = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, serializeOf(kFixtureRecord, &record, value.get()));
  // Pins the exact text: floats are written as 0.0, integers as 0, and each list at its full
  // length whatever it holds.
  EXPECT_EQ(R"({"enable":false,"damping":0.0,"tables":[{"gains":[)" + repeated("0.0", 20) + R"(],"strength":[)" + repeated("0", 20) +
                R"(],"curve":[)" + repeated("[0,0,0]", 20) + R"(],"hdr":false}]})",
            render(value.get()));
  // The reset brings the count back from 1 to 0. The tables member is then still written, as an
  // empty list.
  resetOf(kFixtureRecord, &record);
  auto reset = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, serializeOf(kFixtureRecord, &record, reset.get()));
  EXPECT_EQ(R"({"enable":false,"damping":0.0,"tables":[]})", render(reset.get()));
}

// The tests compare records through this text, so padding bytes and members that are not written
// play no part. It uses EXPECT because an ASSERT cannot be used in a function that returns a
// value.
std::string serializedOf(const RecordType& type, const void* pRecord) {
  auto value = tunebank_test::object();
  EXPECT_EQ(RET_SUCCESS, serializeOf(type, pRecord, value.get()));
  return render(value.get());
}

// One field of every shape the walk stores in line, each with the typed reader that reads it.
struct PlainFixture {
  bool flag;
  bool flags[3];
  uint8_t byte;
  int16_t shorts[4];
  uint32_t matrix[2][3];
  float single;
  float floats[3];
  float square[2][2];
  double wide;
  double wides[2];
};

// The JSON names must match the keys in the reader table of the next test, which builds its
// documents from those keys.
constexpr Field kPlainFields[] = {
    TB_FIELD(PlainFixture, flag, "flag"),     TB_FIELD(PlainFixture, flags, "flags"),
    TB_FIELD(PlainFixture, byte, "byte"),     TB_FIELD(PlainFixture, shorts, "shorts"),
    TB_FIELD(PlainFixture, matrix, "matrix"), TB_FIELD(PlainFixture, single, "single"),
    TB_FIELD(PlainFixture, floats, "floats"), TB_FIELD(PlainFixture, square, "square"),
    TB_FIELD(PlainFixture, wide, "wide"),     TB_FIELD(PlainFixture, wides, "wides"),
};
constexpr Table kPlainTable = table<PlainFixture>(kPlainFields);

// Every such field, given a member of every type and length (items of other types, lists short
// and long, rows that are not lists, empty members), holds what its typed reader stores.
TEST(FieldTables, PlainFieldsHoldWhatTheTypedReadersStore) {
  // Each reader is the reference for one field. The numbers passed to the integer readers are the
  // element size in bytes and then the lengths: 2 and 4 for four int16_t, or 4, 2 and 3 for a two
  // by three matrix of uint32_t. The lambdas capture nothing, so they convert to the plain
  // function pointer.
  const struct {
    const char* pKey;
    void (*pRead)(TJsonValue_t* pValue, PlainFixture* pData);
  } kReaders[] = {
      {"flag", [](TJsonValue_t* pValue, PlainFixture* p) { TDatabaseAccess_bool(pValue, &p->flag, "flag"); }},
      {"flags", [](TJsonValue_t* pValue, PlainFixture* p) { TDatabaseAccess_bools(pValue, p->flags, 3, "flags"); }},
      {"byte", [](TJsonValue_t* pValue, PlainFixture* p) { TDatabaseAccess_integer(pValue, &p->byte, 1, "byte"); }},
      {"shorts", [](TJsonValue_t* pValue, PlainFixture* p) { TDatabaseAccess_integers(pValue, p->shorts, 2, 4, "shorts"); }},
      {"matrix", [](TJsonValue_t* pValue, PlainFixture* p) { TDatabaseAccess_intergers22(pValue, p->matrix, 4, 2, 3, "matrix"); }},
      {"single", [](TJsonValue_t* pValue, PlainFixture* p) { TDatabaseAccess_float(pValue, &p->single, "single"); }},
      {"floats", [](TJsonValue_t* pValue, PlainFixture* p) { TDatabaseAccess_floats(pValue, p->floats, 3, "floats"); }},
      {"square", [](TJsonValue_t* pValue, PlainFixture* p) { TDatabaseAccess_floats22(pValue, &p->square[0][0], 2, 2, "square"); }},
      {"wide", [](TJsonValue_t* pValue, PlainFixture* p) { TDatabaseAccess_double(pValue, &p->wide, "wide"); }},
      {"wides", [](TJsonValue_t* pValue, PlainFixture* p) { TDatabaseAccess_doubles(pValue, p->wides, 2, "wides"); }},
  };
  // Several numbers are chosen to overflow: 300 does not fit uint8_t, 70000 does not fit int16_t,
  // and 4294967297 is one more than uint32_t can count. The lists run shorter and longer than the
  // fields, and some of their rows are of the wrong type.
  const char* const kMembers[] = {
      "7", "-1", "300", "70000", "4294967297", "2.75", "-3.5", "1e30", "true", "false", R"("text")", "null", "[]", "{}",
      R"({"a":1})", "[1]", "[1,2,3,4,5,6,7]", "[-40000,2.5,true,\"x\",null,[1],{}]", "[false,true,true,true,true]",
      "[0.5,1e30,-2,7]", "[[1,2,3],[4]]", "[[1,2,3,4],[5.5,true,7,8],[9]]", "[[1,2],7]", "[[],[1]]", "[[0.5,true]]",
  };
  for (const auto& reader : kReaders) {
    for (const char* pMember : kMembers) {
      // The document holds a single member, yet the walk visits the whole table. It must therefore
      // leave the other nine fields as they were, because the typed reader touches just its own.
      const std::string text = std::string(R"({")") + reader.pKey + R"(":)" + pMember + "}";
      PlainFixture walked, typed;
      // Both structs start from the same pattern. Bytes that neither side writes, padding
      // included, then compare equal, and a field set to zero can be told from one left alone.
      memset(&walked, 0xA5, sizeof walked);
      memset(&typed, 0xA5, sizeof typed);
      // Each side gets its own parsed document, so nothing one of them does to its tree can affect
      // the other.
      auto forWalk = parse(text);
      auto forReader = parse(text);
      // The walk has to succeed even when the member has the wrong type. What the typed reader
      // returns is ignored; the stored bytes are what is compared.
      ASSERT_EQ(RET_SUCCESS, parseFields(kPlainTable, forWalk.get(), reinterpret_cast<unsigned char*>(&walked))) << text;
      reader.pRead(forReader.get(), &typed);
      EXPECT_EQ(0, memcmp(&walked, &typed, sizeof walked)) << text;
    }
  }
}

// Written with random contents, read into a reset record and written again: the same text.
TEST(FieldTables, EveryRecordReadsBackWhatItWrites) {
  std::vector<const RecordType*> rows(registrations().begin(), registrations().end());
  // The rows were copied into a local vector, so adding the fixture leaves the registration list
  // untouched.
  rows.push_back(&kFixtureRecord);
  // A fixed seed gives the same contents on every run. The records draw from one stream in turn,
  // so adding or moving a record changes the values of those after it.
  std::mt19937_64 random(20240428);
  for (const RecordType* pType : rows) {
    // The random filler works from a field table, so records without one cannot take part.
    if (pType->pTable == nullptr) continue;
    std::vector<unsigned char> written(pType->size), read(pType->size);
    // Reset before filling, so that whatever the table does not describe holds its reset value in
    // both records.
    ASSERT_EQ(RET_SUCCESS, resetOf(*pType, written.data()));
    randomise(*pType->pTable, written.data(), random);
    const std::string text = serializedOf(*pType, written.data());
    ASSERT_EQ(RET_SUCCESS, resetOf(*pType, read.data()));
    auto document = parse(text);
    ASSERT_EQ(RET_SUCCESS, parseOf(*pType, document.get(), read.data())) << pType->pKey;
    EXPECT_EQ(text, serializedOf(*pType, read.data())) << pType->pKey;
  }
}

// The members of a record's object in another order than its table's: reversed, and each
// written a second time after all of them with other contents. The record read is the one
// written first, as a lookup of each name finds it.
TEST(FieldTables, EveryRecordReadsItsMembersInAnyOrderTheFirstOfEachName) {
  std::vector<const RecordType*> rows(registrations().begin(), registrations().end());
  rows.push_back(&kFixtureRecord);
  std::mt19937_64 random(20261220);
  // Takes a second text it does not use, because both arrangements must have the same signature.
  auto reversed = [](const std::string& text, const std::string&) {
    auto document = parse(text);
    auto turned = tunebank_test::object();
    // The index is unsigned, so it is tested before it is decremented: three members give 2, 1, 0,
    // and an empty object gives no pass at all.
    for (size_t i = TJsonValue_size(document.get()); i-- > 0;) {
      const char* pKey = TJsonValue_memberKey(document.get(), i);
      TJsonValue_t* pCopy = nullptr;
      // Cloned because the value belongs to the source document, which is gone once the lambda
      // returns.
      EXPECT_EQ(RET_SUCCESS, TJsonValue_clone(TJsonValue_member2(document.get(), pKey), &pCopy));
      EXPECT_EQ(RET_SUCCESS, TJsonValue_addValueToObject(turned.get(), pKey, &pCopy));
    }
    return render(turned.get());
  };
  auto repeated = [](const std::string& text, const std::string& other) {
    // Drops the closing brace of the first text and the opening brace of the second: {"a":1} and
    // {"a":2} become {"a":1,"a":2}. An empty second object, two characters long, is skipped, since
    // joining it would leave a comma before the brace. Inside this test the name hides the
    // function repeated above.
    return other.size() > 2 ? text.substr(0, text.size() - 1) + "," + other.substr(1) : text;
  };
  const struct {
    const char* pName;
    // A plain function pointer, which is why the lambdas below carry a unary plus to convert them.
    std::string (*pArrange)(const std::string&, const std::string&);
  } kOrders[] = {{"reversed", +reversed}, {"repeated", +repeated}};
  for (const auto& order : kOrders) {
    for (const RecordType* pType : rows) {
      if (pType->pTable == nullptr) continue;
      std::vector<unsigned char> written(pType->size), other(pType->size), read(pType->size);
      ASSERT_EQ(RET_SUCCESS, resetOf(*pType, written.data()));
      ASSERT_EQ(RET_SUCCESS, resetOf(*pType, other.data()));
      randomise(*pType->pTable, written.data(), random);
      // Drawn later from the same stream, so its contents differ from the first record's. If a
      // later duplicate won, these values would show up in the final comparison.
      randomise(*pType->pTable, other.data(), random);
      const std::string text = serializedOf(*pType, written.data());
      ASSERT_EQ(RET_SUCCESS, resetOf(*pType, read.data()));
      auto document = parse(order.pArrange(text, serializedOf(*pType, other.data())));
      ASSERT_EQ(RET_SUCCESS, parseOf(*pType, document.get(), read.data())) << pType->pKey;
      // The expected text comes from the first record in the table's order. It must match although
      // the document read was reversed or carried a second set of members.
      EXPECT_EQ(text, serializedOf(*pType, read.data())) << order.pName << " " << pType->pKey;
    }
  }
}

}  // namespace
