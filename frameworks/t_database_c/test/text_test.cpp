// The JSON document of a whole database, its load and save, and the metadata file.
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tunebank_testing.h"
#include "basekit_testing.h"

namespace {

using tunebank_test::Database;
using tunebank_test::bufferOf;
using tunebank_test::fixture;

// Loads and saves whole databases as JSON, through memory buffers and through files, and checks
// what reaches the records and what is written back. Text goes in through one helper and comes out
// through another, while records are looked up by key and changed in place. Two databases are
// compared by their saved text with the export date blanked, or by their binary image, after the
// fields that rightly differ have been made equal. The last test does the same for the separate
// metadata file.
int load(const Database& database, const std::string& text) {
  TCommonBuffer_t buffer = bufferOf(text);
  return TDatabaseText_parse(database.handle(), &buffer);
}

// Starts from a zeroed buffer because the serializer refuses one that already holds data. The
// serializer allocates the text, so it is copied by its size into the string before the buffer is
// cleared.
std::string save(const Database& database) {
  TCommonBuffer_t buffer = {};
  EXPECT_EQ(RET_SUCCESS, TDatabaseText_serialize(database.handle(), &buffer));
  std::string text(reinterpret_cast<const char*>(buffer.pBegin), buffer.size);
  EXPECT_TRUE(buffer.isAllocated);
  TCommonBuffer_clear(&buffer);
  return text;
}

// The records of the binary image, as bytes: every file-borne record of the database.
std::string imageOf(const Database& database) {
  size_t size = 0;
  // Asked with a null buffer, the serializer only reports the size. The string must have that full
  // length before the second call, which writes straight into its storage.
  EXPECT_EQ(RET_SUCCESS, TDatabaseBinary_serialize(database.handle(), nullptr, &size));
  std::string image(size, '\0');
  TCommonBuffer_t buffer = bufferOf(image);
  EXPECT_EQ(RET_SUCCESS, TDatabaseBinary_serialize(database.handle(), &buffer, nullptr));
  return image;
}

// Lists the top-level keys in document order, so comparing the result with a vector checks the
// order of the members as well as their presence.
std::vector<std::string> membersOf(const std::string& text) {
  tunebank_test::Json document = tunebank_test::parse(text);
  std::vector<std::string> keys;
  for (size_t i = 0; i < TJsonValue_size(document.get()); ++i) keys.push_back(TJsonValue_memberKey(document.get(), i));
  return keys;
}

// Empties the value of every "exportDate" but keeps the key, so two saves made in different
// seconds compare equal while a missing member still shows.
std::string withoutDate(std::string text) {
  static const std::regex date("\"exportDate\": \"[^\"]*\"");
  return std::regex_replace(text, date, "\"exportDate\": \"\"");
}

TEST(DatabaseDocument, EmptyDocumentOnlyMarksTheInputReady) {
  Database database;
  const std::string before = imageOf(database);
  ASSERT_EQ(RET_SUCCESS, load(database, "{}"));
  EXPECT_TRUE(database.query<TDatabaseInput_t>("IPT")->paraReady);
  // The ready flag is part of the binary image, so it is put back before the images are compared.
  // Any other difference would mean the empty document had changed a record.
  database.query<TDatabaseInput_t>("IPT")->paraReady = false;
  EXPECT_EQ(before, imageOf(database));
}

TEST(DatabaseDocument, VersionOfTheDocumentIsKeptAndAMismatchWarned) {
  Database database;
  // Copied before any load, because loading overwrites this record with the version of the
  // document.
  const std::string code = database.query<TDatabaseMisc_t>("MISC")->versionNumber;
  {
    // Scoped so that this capture ends before the next one starts and the two loads are searched
    // separately.
    basekit_test::TraceCapture trace;
    ASSERT_EQ(RET_SUCCESS, load(database, "{\"version\":{\"versionNumber\":\"" + code + "\"}}"));
    EXPECT_EQ(std::string::npos, trace.text().find("not match")) << trace.text();
  }
  basekit_test::TraceCapture trace;
  // A mismatch is only warned about: the load still succeeds.
  ASSERT_EQ(RET_SUCCESS, load(database, "{\"version\":{\"versionNumber\":\"1.2.3\"}}"));
  EXPECT_NE(std::string::npos,
            trace.text().find("Json and code version are not match, CODE version: " + code + ", JSON version: 1.2.3"))
      << trace.text();
  EXPECT_STREQ("1.2.3", database.query<TDatabaseMisc_t>("MISC")->versionNumber);
}

TEST(DatabaseDocument, SavedMembersFollowTheCalibrationState) {
  Database database;
  // No calibration loaded: none written, so a reload marks none as loaded.
  const std::string fresh = save(database);
  EXPECT_EQ((std::vector<std::string>{"version", "tuning"}), membersOf(fresh));
  Database reloaded;
  ASSERT_EQ(RET_SUCCESS, load(reloaded, fresh));
  EXPECT_FALSE(reloaded.query<TDatabaseCalibration_t>("CLB")->isLoaded);

  // The same database now gains a calibration, so the next save has three more sections between
  // "version" and "tuning".
  ASSERT_EQ(RET_SUCCESS, load(database, fixture("calibration.json")));
  EXPECT_TRUE(database.query<TDatabaseCalibration_t>("CLB")->isLoaded);
  const std::string calibrated = save(database);
  EXPECT_EQ((std::vector<std::string>{"version", "header", "sensor", "system", "tuning"}), membersOf(calibrated));
  // "exportDate" is a 19-character local time.
  EXPECT_TRUE(std::regex_search(calibrated, std::regex("\"exportDate\": \"[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\"")))
      << calibrated.substr(0, 200);
}

// A database away from its defaults in the calibration and in records of every kind.
void fill(const Database& database) {
  ASSERT_EQ(RET_SUCCESS, load(database, fixture("calibration.json")));
  strcpy(database.query<TDatabaseSensor_t>("SS")->driverName, "imx728");
  database.query<TDatabaseSensor_t>("SS")->modeIdx = 3;
  database.query<TDatabaseDevice_t>("DVC")->portId = 4;
  // 29.5 is exact in binary and needs one decimal, so writing it as text loses nothing.
  database.query<TDatabaseInput_t>("IPT")->framerate = 29.5f;
  database.query<TDatabaseOutput_t>("OPT")->paths[5].format = 40000;
  strcpy(database.query<TDatabaseTransmit_t>("TM")->fs.outputFolder, "/out");
  database.query<TDatabaseCModel_t>("C_MODEL")->gtm = {20, true};
}

TEST(DatabaseDocument, SaveLoadSaveIsTheSameApartFromTheExportDate) {
  Database database;
  fill(database);
  const std::string first = save(database);
  Database other;
  ASSERT_EQ(RET_SUCCESS, load(other, first));
  EXPECT_TRUE(other.query<TDatabaseCalibration_t>("CLB")->isLoaded);
  EXPECT_STREQ("imx728", other.query<TDatabaseSensor_t>("SS")->driverName);
  // Compared before the fields below are copied across, so the second save reflects only what was
  // loaded.
  EXPECT_EQ(withoutDate(first), withoutDate(save(other)));
  // The loaded records match the saved ones byte for byte (the input's run-time flag aside).
  other.query<TDatabaseInput_t>("IPT")->paraReady = database.query<TDatabaseInput_t>("IPT")->paraReady;
  // The export date is part of the image too, and the two databases were saved at different
  // moments.
  strcpy(other.query<TDatabaseMisc_t>("MISC")->exportDate, database.query<TDatabaseMisc_t>("MISC")->exportDate);
  // Reading marks the exposure control as parsed; the saved database was never read.
  auto* pControl = other.query<TDatabaseExposureControl_2_t>("EC_2");
  EXPECT_TRUE(pControl->isParse);
  pControl->isParse = database.query<TDatabaseExposureControl_2_t>("EC_2")->isParse;
  EXPECT_EQ(imageOf(database), imageOf(other));
}

TEST(DatabaseDocument, FailingCalibrationLeavesTheLoadedOneAsItWas) {
  Database database;
  ASSERT_EQ(RET_SUCCESS, load(database, fixture("calibration.json")));
  // The pointer is taken once and read again after each load below, so it relies on the record
  // staying at the same address.
  const auto* pCalibration = database.query<TDatabaseCalibration_t>("CLB");
  const std::string before = tunebank_test::bytesOf(*pCalibration);
  struct Case {
    const char* pName;
    std::string text;
    int result;  // RET_FAILURE: the JSON reader's failure
  };
  // The header is valid and names another creator, and the failure comes only later, in the
  // sensor's list of 15 entries. A load that wrote sections into the record as it went would leave
  // "other" behind.
  std::string tooMany = "{\"header\":{\"creator\":\"other\"},\"sensor\":{\"CC\":[";
  for (int i = 0; i < 15; ++i) tooMany += std::string(i == 0 ? "" : ",") + "{}";
  tooMany += "]}}";
  const Case cases[] = {
      {"a list beyond its capacity", tooMany, RET_OUT_OF_RANGE},
      {"calibration text that is not JSON", "<calibration><header/></calibration>", RET_FAILURE},
      {"a list that is an object with members", "{\"header\":{\"resolution\":{\"name\":\"x\"}}}", RET_INVALID_PARM},
  };
  // The cases share one database, so each failing load must leave the calibration whole for the
  // next.
  for (const Case& c : cases) {
    const int result = load(database, c.text);
    // RET_FAILURE stands here for any code but success, while the other codes must match exactly.
    if (c.result == RET_FAILURE) {
      EXPECT_NE(RET_SUCCESS, result) << c.pName;
    } else {
      EXPECT_EQ(c.result, result) << c.pName;
    }
    EXPECT_EQ(before, tunebank_test::bytesOf(*pCalibration)) << c.pName;
    EXPECT_TRUE(pCalibration->isLoaded) << c.pName;
  }
}

TEST(DatabaseDocument, TuningIsReadAfterTheCalibration) {
  Database database;
  // "tuning" stands first in the text, yet its values must survive the calibration that follows
  // it. A header with one member is enough to mark the calibration as loaded.
  ASSERT_EQ(RET_SUCCESS, load(database, "{\"tuning\":{\"DVC\":{\"portId\":9},\"SS\":{\"driverName\":\"ox08b40\"}},\"header\":{\"creator\":\"me\"}}"));
  EXPECT_EQ(9, database.query<TDatabaseDevice_t>("DVC")->portId);
  EXPECT_STREQ("ox08b40", database.query<TDatabaseSensor_t>("SS")->driverName);
  EXPECT_STREQ("me", database.query<TDatabaseCalibration_t>("CLB")->header.creator);
  EXPECT_TRUE(database.query<TDatabaseCalibration_t>("CLB")->isLoaded);
}

// "root" is read after "version" and before "tuning", so "tuning" wins for a record both carry;
// the setting record's protocol picks the layout of a save.
TEST(DatabaseDocument, SimulatorLayoutIsReadBeforeTheTuningObjectAndWrittenOnRequest) {
  Database database;
  EXPECT_EQ(RET_SUCCESS, load(database, "{\"version\":{\"versionNumber\":\"1\"},"
                                        "\"root\":[{\"classname\":\"AutoWorkMode\",\"workMode\":1},"
                                        "{\"driver\":[{\"class\":\"Bls\",\"bitWidth\":9}]}],"
                                        "\"tuning\":{\"DVC\":{\"portId\":9},\"AWM\":{\"autoWorkMode\":0}}}"));
  // Only "root" carries the bit width, so 9 shows it was read. The work mode is 1 in "root" and 0
  // in "tuning", and the 0 checked below shows which was applied last.
  EXPECT_EQ(9, database.query<TDatabaseBlackLevelSubtraction_t>("BLS")->bitWidth);
  EXPECT_EQ(9, database.query<TDatabaseDevice_t>("DVC")->portId);
  EXPECT_EQ(0, database.query<TDatabaseAutoWorkMode_t>("AWM")->autoWorkMode);
  EXPECT_TRUE(database.query<TDatabaseInput_t>("IPT")->paraReady);

  database.query<TDatabaseSetting_t>("ST")->protocol = TDatabaseSettingProtocol_Simulator;
  basekit_test::ScratchDir folder;
  ASSERT_EQ(RET_SUCCESS, TDatabase_save(database.handle(), (folder / "a.json").c_str()));
  const std::string text = basekit_test::readFile(folder / "a.json");
  EXPECT_EQ(std::string::npos, text.find("\"tuning\"")) << text;
  EXPECT_LT(text.find("\"version\""), text.find("\"root\"")) << text;
  Database other;
  // This database keeps its default protocol, so the layout is recognised from the document and
  // not from the setting record.
  ASSERT_EQ(RET_SUCCESS, TDatabase_load(other.handle(), (folder / "a.json").c_str()));
  EXPECT_EQ(9, other.query<TDatabaseBlackLevelSubtraction_t>("BLS")->bitWidth);
  // A pipeline object whose "driver" is not an array fails the load.
  EXPECT_EQ(RET_INVALID_PARM, load(other, "{\"root\":[{\"driver\":{\"class\":\"Bls\"}}]}"));
}

TEST(DatabaseDocument, RefusesBadArguments) {
  Database database;
  TCommonBuffer_t empty = {};
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseText_parse(0, &empty));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseText_parse(database.handle(), nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseText_serialize(0, &empty));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseText_serialize(database.handle(), nullptr));
  std::string text = "{}";
  TCommonBuffer_t holding = bufferOf(text);
  // Refused because the buffer already holds text, even though the handle is valid.
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseText_serialize(database.handle(), &holding));
  EXPECT_NE(RET_SUCCESS, load(database, "{\"tuning\":"));
}

TEST(DatabaseFile, JsonSavedAndLoadedByName) {
  basekit_test::ScratchDir folder;
  Database database;
  fill(database);
  ASSERT_EQ(RET_SUCCESS, TDatabase_save(database.handle(), (folder / "a.json").c_str()));
  const std::string text = basekit_test::readFile(folder / "a.json");
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // opening of the file.
  EXPECT_EQ(0u, text.rfind("{\n  \"version\": {\n", 0)) << text.substr(0, 80);
  Database other;
  ASSERT_EQ(RET_SUCCESS, TDatabase_load(other.handle(), (folder / "a.json").c_str()));
  ASSERT_EQ(RET_SUCCESS, TDatabase_save(other.handle(), (folder / "b.json").c_str()));
  EXPECT_EQ(withoutDate(text), withoutDate(basekit_test::readFile(folder / "b.json")));
}

TEST(MetadataFile, SavedAndLoadedInItsOwnLayout) {
  basekit_test::ScratchDir folder;
  Database database;
  auto* pMeta = database.query<TDatabaseMeta_t>("MT");
  // Larger than 4294967295, so a frame count cut to 32 bits on the way would not come back equal.
  pMeta->frameCount = 1234567890123ULL;
  pMeta->integrationTime[2] = 33000;
  pMeta->sensorDigitalGain[1] = 2.5f;
  ASSERT_EQ(RET_SUCCESS, TDatabase_metaSave(database.handle(), (folder / "meta.txt").c_str()));
  Database other;
  ASSERT_EQ(RET_SUCCESS, TDatabase_metaLoad(other.handle(), (folder / "meta.txt").c_str()));
  const auto* pLoaded = other.query<TDatabaseMeta_t>("MT");
  EXPECT_EQ(1234567890123ULL, pLoaded->frameCount);
  EXPECT_EQ(33000u, pLoaded->integrationTime[2]);
  EXPECT_EQ(2.5f, pLoaded->sensorDigitalGain[1]);

  // The simulator's metadata layout is read in place of the record's own.
  basekit_test::writeFile(folder / "sim.json", "{\"root\":{\"metadata\":{\"frame_index\":5}},\"frameCount\":7}");
  EXPECT_EQ(RET_SUCCESS, TDatabase_metaLoad(other.handle(), (folder / "sim.json").c_str()));
  // The file offers 5 in the simulator's layout and 7 in the record's own, and 5 must win. The
  // pointer still refers to the record just reloaded.
  EXPECT_EQ(5u, pLoaded->frameCount);
  other.query<TDatabaseSetting_t>("ST")->protocol = TDatabaseSettingProtocol_Simulator;
  EXPECT_EQ(RET_SUCCESS, TDatabase_metaSave(other.handle(), (folder / "sim2.json").c_str()));
  // The comma after the 5 rules out 50 or 5.0 and shows that another member follows.
  EXPECT_NE(std::string::npos, basekit_test::readFile(folder / "sim2.json").find("\"frame_index\": 5,"));

  // A name that cannot be opened, the empty one included, is a plain failure, whereas a zero
  // handle or a null name counts as an invalid parameter.
  EXPECT_EQ(RET_FAILURE, TDatabase_metaLoad(other.handle(), (folder / "missing.json").c_str()));
  EXPECT_EQ(RET_FAILURE, TDatabase_metaLoad(other.handle(), ""));
  EXPECT_EQ(RET_INVALID_PARM, TDatabase_metaLoad(0, "x"));
  EXPECT_EQ(RET_INVALID_PARM, TDatabase_metaLoad(other.handle(), nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TDatabase_metaSave(0, "x"));
  EXPECT_EQ(RET_INVALID_PARM, TDatabase_metaSave(other.handle(), nullptr));
}

}  // namespace
