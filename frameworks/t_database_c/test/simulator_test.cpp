// The simulator layout: the round trips through both layouts, and the metadata document with
// its fallback to the standard one.
#include <cstdio>
#include <cstring>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tunebank_simulator_testing.h"
#include "tunebank_testing.h"
#include "tunebank_field_testing.h"
#include "protocol/simulator/protocol_simulator.h"
#include "record.h"


using tunebank_test::Database;
using tunebank_test::parse;
using tunebank_test::render;
using tunebank_test::load;
using tunebank_test::simulatorDocumentOf;

namespace {

using namespace tunebank;

// Fills only the fields named in the layouts' tables, so everything the simulator document cannot
// carry stays at its default. Rows without a layout have no table to follow and must be skipped
// before the pointer is used.
void fillLayouts(const Database& database, std::mt19937_64& random) {
  for (const simulator::Classes& classes : {simulator::autoClasses(), simulator::manualClasses()}) {
    for (const simulator::ClassRow& row : classes) {
      if (row.pLayout == nullptr) continue;
      // The table's offsets are applied to the record's raw bytes, so a row's pLayout and pType
      // have to describe the same record.
      tunebank_test::randomise(*row.pLayout->pTable, static_cast<unsigned char*>(database.record(row.pType->pKey)), random, true);
    }
  }
}

std::string renderedDocument(const Database& database) {
  auto document = simulatorDocumentOf(database);
  return render(document.get());
}

TEST(SimulatorRoundTrip, SaveLoadSaveIsIdenticalWithEveryTableFilled) {
  std::mt19937_64 random(20261217);
  Database first;
  fillLayouts(first, random);
  auto* pMisc = first.query<TDatabaseMisc_t>("MISC");
  // The document has a single "nr_reloc", written from IOControl and loaded into both records.
  // Copying the flag gives the first database the same agreement between the two that a load
  // produces.
  pMisc->nrReloc = first.query<TDatabaseMetaDriver_t>("IOControl")->nrReloc;
  const std::string saved = renderedDocument(first);
  // Two nearly empty documents would also compare equal; the lower limit on the size shows that
  // the tables were really filled.
  EXPECT_LT(400000u, saved.size());
  Database second;
  ASSERT_EQ(RET_SUCCESS, load(second, saved));
  EXPECT_EQ(saved, renderedDocument(second));
  EXPECT_EQ(20u, second.query<TDatabaseAutoEdgeEnhance_2_t>("AEE_2")->tableNumber);
  // Through the database's own files, selected by the setting record.
  second.query<TDatabaseSetting_t>("ST")->protocol = TDatabaseSettingProtocol_Simulator;
  TCommonBuffer_t buffer = {};
  ASSERT_EQ(RET_SUCCESS, TDatabaseText_serialize(second.handle(), &buffer));
  // The text is copied by its size and has to be taken before the buffer is cleared on the next
  // line.
  const std::string text(reinterpret_cast<const char*>(buffer.pBegin), buffer.size);
  TCommonBuffer_clear(&buffer);
  // "tuning" is the top-level member of the other layout, the one tuningOf reads. Its absence
  // shows that the setting record selected the simulator layout.
  EXPECT_EQ(std::string::npos, text.find("\"tuning\""));
  Database third;
  TCommonBuffer_t in = tunebank_test::bufferOf(text);
  // The setting record of this database was not changed, so the parse has to accept a simulator
  // text without being told the protocol.
  ASSERT_EQ(RET_SUCCESS, TDatabaseText_parse(third.handle(), &in));
  EXPECT_EQ(saved, renderedDocument(third));
}

// The fields of the simulator layout copied from a random database into a fresh one: the values
// that both layouts can carry, every other field at its default.
// Sub-objects field by field: a table member the layout leaves out (AGTM's edrLevel) stays at
// its default.
void copyFields(const Table& table, const unsigned char* pFrom, unsigned char* pTo) {
  for (uint32_t i = 0; i < table.number; ++i) {
    const Field& f = table.pFields[i];
    if (f.kind == Kind::Object) {
      // Offsets inside a sub-object count from its own start, so the base pointers move along with
      // each element: element 2 begins at f.offset + 2 * f.element.
      for (uint32_t e = 0; e < f.elements(); ++e) copyFields(*f.pTable, pFrom + f.offset + e * f.element, pTo + f.offset + e * f.element);
    } else {
      memcpy(pTo + f.offset, pFrom + f.offset, f.size);
    }
    // A width of 0 means that the field has no counter. Where there is one it must be copied too,
    // or the copied tables would not count as in use.
    if (f.count.width != 0) memcpy(pTo + f.count.offset, pFrom + f.count.offset, f.count.width);
  }
}

void copyLayoutFields(const Database& from, const Database& to) {
  for (const simulator::Classes& classes : {simulator::autoClasses(), simulator::manualClasses()}) {
    for (const simulator::ClassRow& row : classes) {
      if (row.pLayout == nullptr) continue;
      copyFields(*row.pLayout->pTable, static_cast<const unsigned char*>(from.record(row.pType->pKey)),
                 static_cast<unsigned char*>(to.record(row.pType->pKey)));
    }
  }
}

std::string tuningOf(const Database& database) {
  auto document = tunebank_test::object();
  // EXPECT is used because a fatal assertion cannot stand in a function that returns a value.
  EXPECT_EQ(RET_SUCCESS, TDatabaseTuning_serialize(database.handle(), document.get()));
  return render(TJsonValue_member2(document.get(), "tuning"));
}

TEST(SimulatorRoundTrip, TuningToSimulatorToTuningKeepsEveryValue) {
  std::mt19937_64 random(17122026);
  Database randomised;
  for (const RecordType* pType : registrations()) {
    // Record types without a field table cannot be randomised and keep their defaults.
    if (pType->pTable == nullptr) continue;
    tunebank_test::randomise(*pType->pTable, static_cast<unsigned char*>(randomised.record(pType->pKey)), random, true);
  }
  Database source;
  // Copying only the layout's fields removes values that the simulator document has no place for.
  // They would be lost in the conversion, and the two tuning texts could never match.
  copyLayoutFields(randomised, source);
  const std::string tuning = tuningOf(source);
  auto document = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolSimulator_serialize(source.handle(), document.get()));
  Database converted;
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolSimulator_parse(converted.handle(), document.get()));
  EXPECT_EQ(tuning, tuningOf(converted));
  // Shows that the compared text differs from that of a fresh database, so the equality above does
  // not come from two sets of defaults.
  EXPECT_NE(tuningOf(Database()), tuning);
}

// The metadata document, written exactly, and the answers that send a load to the standard layout.
TEST(SimulatorMetadata, TheDocumentAndItsFallback) {
  TDatabaseMeta_t meta = tunebank_test::zeroed<TDatabaseMeta_t>();
  // Exceeds the 32-bit maximum of 4294967295, so a counter narrowed on the way would not survive.
  meta.frameCount = 5000000000ull;
  for (int i = 0; i < 4; ++i) {
    meta.integrationTime[i] = 10u * (i + 1);
    meta.sensorDigitalGain[i] = 1.5f + i;
    // The analog gains get a value of their own that must not appear in the document: "image_gain"
    // is taken from the digital gains.
    meta.sensorAnalogGain[i] = 9.0f;
  }
  TJsonValue_t* pValue = nullptr;
  // The value starts as JSON null, and the serialize has to turn it into the document object
  // itself.
  ASSERT_EQ(RET_SUCCESS, TJsonValue_createNull(&pValue));
  tunebank_test::Json written(pValue);
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolSimulator_meta_serialize(&meta, written.get()));
  EXPECT_EQ(R"({"root":{"metadata":{"frame_index":5000000000,"image_int_time":[10,20,30,40],"image_gain":[1.5,2.5,3.5,4.5]}}})",
            std::regex_replace(render(written.get()), std::regex("\\s"), ""));

  struct Case {
    const char* pDocument;
    int answer;
    uint64_t frameCount;
  };
  // RET_NOT_SUPPORT tells the caller to try the standard layout. An absent, null or empty
  // "metadata" gives it, and so does a root array, the shape of the tuning document. The number 5
  // counts as present metadata: the answer is success, but nothing is read and the count stays 1.
  const Case cases[] = {
      {R"({})", RET_NOT_SUPPORT, 1},
      {R"({"root": {}})", RET_NOT_SUPPORT, 1},
      {R"({"root": {"metadata": {}}})", RET_NOT_SUPPORT, 1},
      {R"({"root": {"metadata": null}})", RET_NOT_SUPPORT, 1},
      {R"({"frameCount": 9})", RET_NOT_SUPPORT, 1},
      {R"({"root": [{"classname": "ABls"}]})", RET_NOT_SUPPORT, 1},
      {R"({"root": "text"})", RET_NOT_SUPPORT, 1},
      {R"([1, 2])", RET_NOT_SUPPORT, 1},
      {R"({"root": {"metadata": {"frame_index": 7}}})", RET_SUCCESS, 7},
      {R"({"root": {"metadata": 5}})", RET_SUCCESS, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pDocument);
    TDatabaseMeta_t record = meta;
    record.frameCount = 1;
    auto document = parse(c.pDocument);
    EXPECT_EQ(c.answer, TDatabaseProtocolSimulator_meta_parse(document.get(), &record));
    EXPECT_EQ(c.frameCount, record.frameCount);
    // No document here names the integration times, so they must survive every case, including the
    // one that sets the frame count to 7.
    EXPECT_EQ(0, memcmp(meta.integrationTime, record.integrationTime, sizeof meta.integrationTime));
  }
  TDatabaseMeta_t read = tunebank_test::zeroed<TDatabaseMeta_t>();
  EXPECT_EQ(RET_SUCCESS, TDatabaseProtocolSimulator_meta_parse(written.get(), &read));
  EXPECT_EQ(meta.frameCount, read.frameCount);
  EXPECT_EQ(0, memcmp(meta.sensorDigitalGain, read.sensorDigitalGain, sizeof meta.sensorDigitalGain));
  // The 9.0 was never written, so the record read back keeps its zero.
  EXPECT_EQ(0.0f, read.sensorAnalogGain[0]);
}

TEST(SimulatorMetadata, TheDatabaseFilesFollowTheProtocolAndFallBack) {
  const std::string name = ::testing::TempDir() + "tunebank_simulator_meta.json";
  Database database;
  auto* pMeta = database.query<TDatabaseMeta_t>("MT");
  pMeta->frameCount = 42;
  // This field tells the two layouts apart: the standard file carries it and the simulator file
  // does not, so it reads back as 3 or as 0.
  pMeta->bufChainId = 3;
  database.query<TDatabaseSetting_t>("ST")->protocol = TDatabaseSettingProtocol_Simulator;
  ASSERT_EQ(RET_SUCCESS, TDatabase_metaSave(database.handle(), name.c_str()));
  Database simulator;
  ASSERT_EQ(RET_SUCCESS, TDatabase_metaLoad(simulator.handle(), name.c_str()));
  EXPECT_EQ(42u, simulator.query<TDatabaseMeta_t>("MT")->frameCount);
  EXPECT_EQ(0, simulator.query<TDatabaseMeta_t>("MT")->bufChainId);

  database.query<TDatabaseSetting_t>("ST")->protocol = TDatabaseSettingProtocol_Standard;
  ASSERT_EQ(RET_SUCCESS, TDatabase_metaSave(database.handle(), name.c_str()));
  Database standard;
  ASSERT_EQ(RET_SUCCESS, TDatabase_metaLoad(standard.handle(), name.c_str()));
  // The file now has the standard layout, and the same load call restores the 3, again without a
  // protocol having been set in the loading database.
  EXPECT_EQ(3, standard.query<TDatabaseMeta_t>("MT")->bufChainId);
  remove(name.c_str());
}

}  // namespace
