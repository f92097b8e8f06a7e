// The records of the client configuration, metadata and miscellany: defaults after open and
// after reset, the members of a fresh serialize, and the edge cases of their JSON forms.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tunebank_testing.h"
#include "t_database.h"

using tunebank_test::bytesOf;
using tunebank_test::Database;
using tunebank_test::parse;
using tunebank_test::render;
using tunebank_test::zeroed;

namespace {

// The expected input record, written out by hand so that the tests do not take their expectation
// from the code under test. Records are compared byte by byte, so fields not set here are expected
// to be zero.
TDatabaseInput_t inputDefault() {
  auto record = zeroed<TDatabaseInput_t>();
  record.framerate = 10;
  record.isInjectLive = true;
  for (TDatabaseInputPath_t& path : record.paths) {
    // The address tells which path the loop is at: the first two are enabled, the third is not.
    path.enable = &path != &record.paths[2];
    path.formatExt = -1;
    // The initializer goes by height, offset, width, so this is a window 1920 wide and 1080 high.
    path.rectangle = {1080, {0, 0}, 1920};
  }
  record.type = TDatabaseInputType_Sensor;
  return record;
}

TDatabaseOutput_t outputDefault() {
  auto record = zeroed<TDatabaseOutput_t>();
  // One format for each output path, by index; the table needs as many entries as there are output
  // types.
  const uint16_t formats[] = {3, 0, 17, 17, 5, 5};
  for (int i = 0; i < TDatabaseOutputType_Sum; ++i) {
    // The types before TDatabaseOutputType_Self are the enabled ones, which are the first four
    // paths.
    record.paths[i].enable = i < TDatabaseOutputType_Self;
    record.paths[i].format = formats[i];
    // The metadata path, the second one, keeps a rectangle of zeros.
    if (i != TDatabaseOutputType_MetaData) record.paths[i].rectangle = {1080, {0, 0}, 1920};
  }
  return record;
}

// The same values appear as JSON text in the test of the fresh records, so a changed default has
// to be changed in both places.
TDatabaseTransmit_t transmitDefault() {
  auto record = zeroed<TDatabaseTransmit_t>();
  record.fs.jobsCount = 2;
  record.http.portControl = 8080;
  strcpy(record.rtmp.nginxIp, "127.0.0.1");
  record.rtmp.portStream = 1935;
  record.isStreamable = true;
  record.tcp.portControl = 2000;
  record.tcp.portInject = 2001;
  record.tcp.portMeta = 2005;
  record.tcp.portRaw = 2002;
  record.tcp.portStatistics = 2003;
  record.tcp.portStream = 45679;
  strcpy(record.uart.portControl, "/dev/ttyS0");
  return record;
}

TDatabaseCModel_t cModelDefault() {
  auto record = zeroed<TDatabaseCModel_t>();
  // Walks the record as a row of units that starts at _2dnr, relying on the units being of one
  // type and following one another without anything between them.
  TDatabaseCModel_Unit_t* pUnits = &record._2dnr;
  // The order is that of the members in the record: index 4 is compand with 24 bits, index 14 is
  // scale with 8. A unit added in the middle needs its number at the same position, or the later
  // units get the wrong width. enable stays false for all of them.
  const uint8_t bits[] = {16, 12, 12, 12, 24, 10, 12, 16, 16, 12, 12, 24, 24, 12, 8};
  for (size_t i = 0; i < std::size(bits); ++i) pUnits[i].bit = bits[i];
  return record;
}

// Every record of the database that has a default of its own, the default as the record's Part
// gives it, and its reset.
struct DefaultCase {
  const char* pKey;
  // The raw bytes of the record, zeros included, not a readable text. Its length is also used as
  // the size of the record.
  std::string expected;
  // Takes an untyped pointer so that the resets of different record types fit into one list.
  std::function<int(void*)> reset;
};

// Ties the expected record and the reset function to the same type, so a row that mixes two record
// types does not compile. The type is given up only inside the stored function, where the cast
// restores it.
template <class Record>
DefaultCase defaultCase(const char* pKey, const Record& expected, int (*pReset)(Record*)) {
  return {pKey, bytesOf(expected), [pReset](void* p) { return pReset(static_cast<Record*>(p)); }};
}

// Builds the list anew on each call. The records that are not all zeros are prepared first, and
// each row pairs a database key with its expectation and its reset. The "RAM" record has no row,
// as it holds a handle and a pointer and has a test of its own.
std::vector<DefaultCase> defaultCases() {
  auto setting = zeroed<TDatabaseSetting_t>();
  setting.protocol = TDatabaseSettingProtocol_Standard;
  auto sensor = zeroed<TDatabaseSensor_t>();
  strcpy(sensor.driverName, "ov2775");
  auto meta = zeroed<TDatabaseMeta_t>();
  meta.tableNumber = 1;
  auto misc = zeroed<TDatabaseMisc_t>();
  strcpy(misc.ispVersion, "PRX4100_V2311");
  strcpy(misc.versionNumber, "6.8.25.2");
  return {
      defaultCase("CLB", zeroed<TDatabaseCalibration_t>(), TDatabaseProtocolCalibration_reset),
      defaultCase("C_MODEL", cModelDefault(), TDatabaseCModel_reset),
      defaultCase("DVC", TDatabaseDevice_t{1, 1, 1}, TDatabaseDevice_reset),
      defaultCase("DUMP", zeroed<TDatabaseDump_t>(), TDatabaseDump_reset),
      defaultCase("IPT", inputDefault(), TDatabaseInput_reset),
      defaultCase("IOControl", zeroed<TDatabaseMetaDriver_t>(), TDatabaseMetaDriver_reset),
      defaultCase("MT", meta, TDatabaseMeta_reset),
      defaultCase("MISC", misc, TDatabaseMisc_reset),
      defaultCase("OPT", outputDefault(), TDatabaseOutput_reset),
      defaultCase("RGT", zeroed<TDatabaseRegister_t>(), TDatabaseRegister_reset),
      defaultCase("SS", sensor, TDatabaseSensor_reset),
      defaultCase("ST", setting, TDatabaseSetting_reset),
      defaultCase("TL", TDatabaseTile_t{1, 0, 0, 0}, TDatabaseTile_reset),
      defaultCase("TM", transmitDefault(), TDatabaseTransmit_reset),
      defaultCase("AWM", zeroed<TDatabaseAutoWorkMode_t>(), TDatabaseAutoWorkMode_reset),
  };
}

TEST(RecordDefaults, HoldAfterOpenAndAfterEachReset) {
  Database database;
  for (const DefaultCase& c : defaultCases()) {
    void* pRecord = database.record(c.pKey);
    // Fatal, because the lines below read and write through this pointer.
    ASSERT_NE(nullptr, pRecord) << c.pKey;
    // The size is passed because a string built from the pointer alone would end at the first zero
    // byte of the record.
    EXPECT_EQ(c.expected, std::string(static_cast<char*>(pRecord), c.expected.size())) << c.pKey << " after open";
    // Fills the record with a pattern so that the reset has to write each byte itself; a field it
    // forgets stays 0x5a and breaks the comparison.
    memset(pRecord, 0x5a, c.expected.size());
    // Without this the reset would find the pattern where it expects the address of a list. The
    // other fields keep the pattern, so registerNumber still has to be brought back to zero.
    if (strcmp(c.pKey, "DUMP") == 0) static_cast<TDatabaseDump_t*>(pRecord)->pRegisters = nullptr;  // owned memory
    EXPECT_EQ(RET_SUCCESS, c.reset(pRecord)) << c.pKey;
    EXPECT_EQ(c.expected, std::string(static_cast<char*>(pRecord), c.expected.size())) << c.pKey << " after reset";
    EXPECT_EQ(RET_INVALID_PARM, c.reset(nullptr)) << c.pKey;
  }
}

// Fills the records with a pattern, resets the database as a whole and then sorts the records into
// two groups: those that must hold their defaults again and those that must still hold the
// pattern.
TEST(RecordDefaults, TheResetOfAllRecordsRestoresItsListAndNothingElse) {
  Database database;
  // The records that the common reset covers. A record that is added to that reset has to move
  // here from the list below.
  const std::vector<std::string> restored = {"DVC", "MISC", "SS", "TM"};
  const std::vector<std::string> kept = {"CLB", "C_MODEL", "IPT", "OPT", "ST", "TL", "AWM", "MT", "IOControl", "RGT"};
  for (const DefaultCase& c : defaultCases()) {
    // DUMP is left out because the pattern would overwrite the pointer to its list; it stands in
    // neither list and is therefore not compared.
    if (strcmp(c.pKey, "DUMP") != 0) memset(database.record(c.pKey), 0x5a, c.expected.size());
  }
  ASSERT_EQ(RET_SUCCESS, TDatabase_reset(database.handle()));
  for (const DefaultCase& c : defaultCases()) {
    std::string bytes(static_cast<char*>(database.record(c.pKey)), c.expected.size());
    if (std::find(restored.begin(), restored.end(), c.pKey) != restored.end()) {
      EXPECT_EQ(c.expected, bytes) << c.pKey;
    } else if (std::find(kept.begin(), kept.end(), c.pKey) != kept.end()) {
      // Still the pattern throughout, which shows that the common reset did not write a single
      // field here.
      EXPECT_EQ(std::string(c.expected.size(), 0x5a), bytes) << c.pKey;
    }
  }
  EXPECT_EQ(RET_INVALID_PARM, TDatabase_reset(0));
}

TEST(RecordDefaults, TheRamResetReleasesOnce) {
  Database database;
  auto* pRam = database.query<TDatabaseRam_t>("RAM");
  // Gives the record a JSON value to own, so that the first reset has something to release.
  ASSERT_EQ(RET_SUCCESS, TJsonValue_createNull(&pRam->pJSensorQuery));
  EXPECT_EQ(RET_SUCCESS, TDatabaseRam_reset(pRam));
  EXPECT_EQ(0u, pRam->hBufferQueueFile);
  EXPECT_EQ(nullptr, pRam->pJSensorQuery);
  // The second reset succeeds because the first one left null behind; with the old pointer still
  // there, the same value would be released twice.
  EXPECT_EQ(RET_SUCCESS, TDatabaseRam_reset(pRam));
}

// A record written into a new object, as the "tuning" object holds it.
std::string serialized(const Database& database, const char* pKey,
                       const std::function<int(void*, TJsonValue_t*)>& serialize) {
  // The serializers add their members to an object that the caller provides, so an empty one is
  // made here and then rendered as text.
  auto value = tunebank_test::object();
  EXPECT_EQ(RET_SUCCESS, serialize(database.record(pKey), value.get())) << pKey;
  return render(value.get());
}

template <class Record>
std::function<int(void*, TJsonValue_t*)> writer(int (*pSerialize)(Record*, TJsonValue_t*)) {
  // The function pointer is captured by value, so the result can be stored in a table after this
  // call has returned. The record passed in must be of the type Record, as the cast does not check
  // it.
  return [pSerialize](void* p, TJsonValue_t* v) { return pSerialize(static_cast<Record*>(p), v); };
}

template <class Record>
std::function<int(TJsonValue_t*, void*)> reader(int (*pParse)(TJsonValue_t*, Record*)) {
  // The counterpart for reading, with the arguments the other way round: first the JSON value,
  // then the record.
  return [pParse](TJsonValue_t* v, void* p) { return pParse(v, static_cast<Record*>(p)); };
}

// Compares the complete text of each record, so a missing, additional or moved member and a
// changed number form all show up. A change in the order of the members is a change of the
// expected text here.
TEST(RecordJson, AFreshRecordWritesEveryMemberInItsOrder) {
  // A fragment without outer braces, which is put into the text of the input paths and the output
  // paths.
  const std::string path = R"("rectangle":{"height":1080,"offset":{"x":0,"y":0},"width":1920})";
  // formatExt is -1 in the record but is written as the unsigned 16-bit value 65535.
  const std::string inputPath = R"({"bayerPattern":0,"enable":true,"format":0,"formatExt":65535,)" + path + R"(,"stitchingMode":0})";
  // Builds the text of one output path from the three things in which the defaults differ.
  // isWindow is false for the metadata path alone, whose rectangle is zero.
  auto outputPath = [&](bool enable, int format, bool isWindow) {
    return std::string(R"({"bayerPattern":0,"bitsIndex":0,"isCrop":false,"cropRectangle":{"height":0,"offset":{"x":0,"y":0},"width":0},)") +
           R"("enable":)" + (enable ? "true" : "false") + R"(,"format":)" + std::to_string(format) + "," +
           (isWindow ? path : R"("rectangle":{"height":0,"offset":{"x":0,"y":0},"width":0})") + "}";
  };
  struct Case {
    const char* pKey;
    std::function<int(void*, TJsonValue_t*)> serialize;
    std::string expected;
  };
  // Some forms to know when editing: an empty text is written as null, a whole float keeps its
  // decimal part as 10.0, and ST and IOControl write no members at all. MISC leaves out its
  // version number. The third input path is the common text with its first "true", the one of
  // enable, replaced by "false".
  const Case cases[] = {
      {"DVC", writer(TDatabaseDevice_serialize), R"({"operation":1,"portId":1,"workMode":1})"},
      {"TL", writer(TDatabaseTile_serialize), R"({"joint":1,"numberX":0,"numberY":0,"operation":0})"},
      {"ST", writer(TDatabaseSetting_serialize), "{}"},
      {"C_MODEL", writer(TDatabaseCModel_serialize),
       R"({"_2dnr":{"bit":16,"enable":false},"_3dnr":{"bit":12,"enable":false},"awb":{"bit":12,"enable":false},)"
       R"("ccm":{"bit":12,"enable":false},"compand":{"bit":24,"enable":false},"cProc":{"bit":10,"enable":false},)"
       R"("deMosaic":{"bit":12,"enable":false},"dpcc":{"bit":16,"enable":false},"dpf":{"bit":16,"enable":false},)"
       R"("drc":{"bit":12,"enable":false},"ee":{"bit":12,"enable":false},"gtm":{"bit":24,"enable":false},)"
       R"("hdr":{"bit":24,"enable":false},"lsc":{"bit":12,"enable":false},"scale":{"bit":8,"enable":false}})"},
      {"IPT", writer(TDatabaseInput_serialize),
       R"({"framerate":10.0,"isInjectLive":true,"paths":[)" + inputPath + "," + inputPath + "," +
           std::string(inputPath).replace(inputPath.find("true"), 4, "false") + R"(],"type":2})"},
      {"OPT", writer(TDatabaseOutput_serialize),
       R"({"paths":[)" + outputPath(true, 3, true) + "," + outputPath(true, 0, false) + "," + outputPath(true, 17, true) + "," +
           outputPath(true, 17, true) + "," + outputPath(false, 5, true) + "," + outputPath(false, 5, true) + R"(],"snapshotNumber":0})"},
      {"TM", writer(TDatabaseTransmit_serialize),
       R"({"fs":{"isBmp":false,"frameCount":0,"isInputBlock":false,"inputFolder":null,"inputFrameBegin":0,"inputFrameEnd":0,)"
       R"("inputStream":null,"jobsCount":2,"metaFolder":null,"outputFolder":null,"outputFilePrefix":null,"outputStream":null},)"
       R"("http":{"portControl":8080},"rtmp":{"nginxIp":"127.0.0.1","portStream":1935},"isStreamable":true,)"
       R"("tcp":{"portControl":2000,"portInject":2001,"portMeta":2005,"portRaw":2002,"portStatistics":2003,"portStream":45679,)"
       R"("isBmp":false,"outputFolder":null,"outputFilePrefix":null},"uart":{"portControl":"/dev/ttyS0"}})"},
      {"MISC", writer(TDatabaseMisc_serialize), R"({"ispVersion":"PRX4100_V2311","nrReloc":false,"dpccRawEnable":false})"},
      {"AWM", writer(TDatabaseAutoWorkMode_serialize), R"({"autoWorkMode":0})"},
      {"RGT", writer(TDatabaseRegister_serialize), R"({"address":null,"isReadAction":false,"type":0,"value":null})"},
      {"DUMP", writer(TDatabaseDump_serialize), R"({"registers":null})"},
      {"IOControl", writer(TDatabaseMetaDriver_serialize), "{}"},
  };
  // One database serves all rows, since each row names a different record.
  Database database;
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, serialized(database, c.pKey, c.serialize)) << c.pKey;
  }
}

// The member names of an object, in order.
std::vector<std::string> keysOf(const TJsonValue_t* pValue) {
  std::vector<std::string> keys;
  // Goes by position, so the result keeps the order in which the members were added, which is what
  // the callers compare.
  for (size_t i = 0; i < TJsonValue_size(pValue); ++i) keys.push_back(TJsonValue_memberKey(pValue, i));
  return keys;
}

TEST(RecordJson, TheLargeRecordsWriteTheirMembersInOrder) {
  Database database;
  auto sensor = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseSensor_serialize(database.query<TDatabaseSensor_t>("SS"), sensor.get()));
  EXPECT_EQ((std::vector<std::string>{"driverName", "modeIdx", "modeNumber", "modes", "testPattern", "listInfoNumber", "listInfos",
                                      "connectPortInfoNumber", "connectPortInfos"}),
            keysOf(sensor.get()));
  TJsonValue_t* pModes = TJsonValue_member2(sensor.get(), "modes");
  // All 20 slots are written although the fresh record counts no modes; modeNumber does not limit
  // this list.
  EXPECT_EQ(20u, TJsonValue_size(pModes));
  EXPECT_EQ(R"({"autoFocusMode":0,"bayerPattern":0,"bitWidth":0,"compress":{"enable":false,"xBit":0,"yBit":0},"fpsMax":0,)"
            R"("nativeMode":0,"rectangle":{"height":0,"offset":{"x":0,"y":0},"width":0},"stitchingMode":0,"type":0})",
            render(TJsonValue_item(pModes, 19)));
  // With a count of 0 the list is written as null and not as an empty array.
  EXPECT_EQ("null", render(TJsonValue_member2(sensor.get(), "listInfos")));

  auto meta = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseMeta_serialize(database.query<TDatabaseMeta_t>("MT"), meta.get()));
  EXPECT_EQ((std::vector<std::string>{"bufChainId", "chipId", "frameCount", "apertureSize", "isoStrength", "junctionTemperature",
                                      "blackLevelPedestal", "exposureNum", "integrationTime", "integrationTimeRange",
                                      "sensorAnalogGain", "sensorAnalogGainRange", "sensorDigitalGain", "sensorDigitalGainRange",
                                      "wbGain", "dualConvGain", "ispDgain", "ispWbGain", "bitWidth", "width", "height",
                                      "bayerPattern", "sensorMode", "luxIndex", "totalGain", "edrValue", "ccmConfig",
                                      "cctConfig", "meanLuma"}),
            keysOf(meta.get()));
  // The name occurs twice on purpose: the member cctConfig is an object, and the array of ten
  // entries lies inside it under the same name.
  EXPECT_EQ(10u, TJsonValue_size(TJsonValue_member2(TJsonValue_member2(meta.get(), "cctConfig"), "cctConfig")));
  TJsonValue_t* pMeanLuma = TJsonValue_member2(meta.get(), "meanLuma");
  EXPECT_EQ(4u, TJsonValue_size(pMeanLuma));
  // Each of the four entries carries 25 windows; the last one is looked at, so the list has to be
  // filled to its end.
  EXPECT_EQ(25u, TJsonValue_size(TJsonValue_member2(TJsonValue_item(pMeanLuma, 3), "meanRoiWin")));
}

// A document read into a record of a fresh database; check says what it must then hold.
struct ParseCase {
  // Names the row in the failure messages.
  const char* pName;
  const char* pKey;
  std::function<int(TJsonValue_t*, void*)> parse;
  const char* pDocument;
  // The expected answer of the parser. check runs after a failure too, since some parsers keep
  // what they read before the fault.
  int answer;
  // Gets the database after the parse. It has no message of its own, so the test adds the name of
  // the row.
  std::function<void(const Database&)> check;
};

// Gives a reference, so that the checks can reach a field in one expression; the caller has to
// name the type that belongs to the key.
template <class Record>
Record& at(const Database& database, const char* pKey) {
  return *database.query<Record>(pKey);
}

// Each row starts from the defaults, so a check also shows what the parser leaves alone. The rows
// come down to a few rules: members that are absent or unknown change nothing, integers are cut to
// the width of their field, as 300 becomes 300 - 256 = 44 for autoWorkMode, and a list that is no
// array fails the record.
const ParseCase kParseCases[] = {
    {"DVC: nothing to read", "DVC", reader(TDatabaseDevice_parse), "{}", RET_SUCCESS,
     [](const Database& d) { EXPECT_EQ(bytesOf(TDatabaseDevice_t{1, 1, 1}), bytesOf(at<TDatabaseDevice_t>(d, "DVC"))); }},
    {"DVC: integers truncated to their field", "DVC", reader(TDatabaseDevice_parse), R"({"portId":70000,"workMode":-1})", RET_SUCCESS,
     [](const Database& d) {
       // 70000 - 65536 = 4464: the JSON form cuts the number down, while the ini form refuses the
       // same value as out of range.
       EXPECT_EQ(4464, at<TDatabaseDevice_t>(d, "DVC").portId);
       // The low 16 bits of -1 are all set.
       EXPECT_EQ(65535, at<TDatabaseDevice_t>(d, "DVC").workMode);
     }},
    {"TL: nothing to read", "TL", reader(TDatabaseTile_parse), R"({"other":5})", RET_SUCCESS,
     [](const Database& d) { EXPECT_EQ(bytesOf(TDatabaseTile_t{1, 0, 0, 0}), bytesOf(at<TDatabaseTile_t>(d, "TL"))); }},
    {"ST: no JSON form", "ST", reader(TDatabaseSetting_parse), R"({"protocol":0})", RET_SUCCESS,
     [](const Database& d) { EXPECT_EQ(TDatabaseSettingProtocol_Standard, at<TDatabaseSetting_t>(d, "ST").protocol); }},
    {"C_MODEL: one member of one unit", "C_MODEL", reader(TDatabaseCModel_parse), R"({"awb":{"bit":14}})", RET_SUCCESS,
     [](const Database& d) {
       auto expected = cModelDefault();
       // Just this one number may differ; the enable flag of the same unit and all other units
       // keep their defaults.
       expected.awb.bit = 14;
       EXPECT_EQ(bytesOf(expected), bytesOf(at<TDatabaseCModel_t>(d, "C_MODEL")));
     }},
    {"IPT: formatExt as the unsigned and the signed value", "IPT", reader(TDatabaseInput_parse),
     R"({"paths":[{"formatExt":65535},{"formatExt":-1},{"formatExt":7}]})", RET_SUCCESS,
     [](const Database& d) {
       // 65535 is the form in which the record itself writes -1, so a written document reads back
       // to the same value; the next line shows that a plain -1 is accepted as well.
       EXPECT_EQ(-1, at<TDatabaseInput_t>(d, "IPT").paths[0].formatExt);
       EXPECT_EQ(-1, at<TDatabaseInput_t>(d, "IPT").paths[1].formatExt);
       EXPECT_EQ(7, at<TDatabaseInput_t>(d, "IPT").paths[2].formatExt);
     }},
    {"IPT: one path given, the others kept", "IPT", reader(TDatabaseInput_parse),
     R"({"framerate":30,"paths":[{"enable":false,"rectangle":{"width":640}}]})", RET_SUCCESS,
     [](const Database& d) {
       auto expected = inputDefault();
       expected.framerate = 30;
       expected.paths[0].enable = false;
       // Absent members are kept inside nested objects too: the width changes and the height stays
       // 1080.
       expected.paths[0].rectangle.width = 640;
       EXPECT_EQ(bytesOf(expected), bytesOf(at<TDatabaseInput_t>(d, "IPT")));
     }},
    {"IPT: paths that are no array stop before type", "IPT", reader(TDatabaseInput_parse),
     R"({"framerate":25,"isInjectLive":false,"paths":{},"type":0})", RET_INVALID_PARM,
     [](const Database& d) {
       // framerate and isInjectLive are read before paths and keep their new values although the
       // record fails. The JSON parsers store as they go, unlike the ini mappers, which leave the
       // record alone on a bad value.
       EXPECT_EQ(25, at<TDatabaseInput_t>(d, "IPT").framerate);
       EXPECT_FALSE(at<TDatabaseInput_t>(d, "IPT").isInjectLive);
       // type is read after paths, so the 0 in the document is not reached.
       EXPECT_EQ(TDatabaseInputType_Sensor, at<TDatabaseInput_t>(d, "IPT").type);
     }},
    {"OPT: the snapshot count is eight bytes", "OPT", reader(TDatabaseOutput_parse), R"({"snapshotNumber":5000000000})",
     RET_SUCCESS, [](const Database& d) { EXPECT_EQ(5000000000u, at<TDatabaseOutput_t>(d, "OPT").snapshotNumber); }},
    {"SS: name wins over driverName", "SS", reader(TDatabaseSensor_parse), R"({"driverName":"imx728","name":"ox08b40"})",
     RET_SUCCESS, [](const Database& d) { EXPECT_STREQ("ox08b40", at<TDatabaseSensor_t>(d, "SS").driverName); }},
    {"SS: driverName alone", "SS", reader(TDatabaseSensor_parse), R"({"driverName":"imx728"})", RET_SUCCESS,
     [](const Database& d) { EXPECT_STREQ("imx728", at<TDatabaseSensor_t>(d, "SS").driverName); }},
    {"SS: pattern stands in for an absent testPattern", "SS", reader(TDatabaseSensor_parse), R"({"pattern":{"enable":true,"type":3}})",
     RET_SUCCESS,
     [](const Database& d) {
       // The member pattern is taken as another name for testPattern, but just when testPattern is
       // absent, as the next row shows.
       EXPECT_TRUE(at<TDatabaseSensor_t>(d, "SS").testPattern.enable);
       EXPECT_EQ(3, at<TDatabaseSensor_t>(d, "SS").testPattern.type);
     }},
    {"SS: pattern is ignored beside testPattern", "SS", reader(TDatabaseSensor_parse),
     R"({"testPattern":{"type":1},"pattern":{"enable":true,"type":3}})", RET_SUCCESS,
     [](const Database& d) {
       // enable was given in pattern alone. It stays false, so the two objects are not merged.
       EXPECT_FALSE(at<TDatabaseSensor_t>(d, "SS").testPattern.enable);
       EXPECT_EQ(1, at<TDatabaseSensor_t>(d, "SS").testPattern.type);
     }},
    {"SS: modes beyond 20 are ignored", "SS", reader(TDatabaseSensor_parse),
     R"({"modes":[{"fpsMax":1},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{"fpsMax":20},{"fpsMax":21}]})", RET_SUCCESS,
     [](const Database& d) {
       EXPECT_EQ(1, at<TDatabaseSensor_t>(d, "SS").modes[0].fpsMax);
       // The 20th mode fills the last slot; the 21st, with fpsMax 21, is dropped without an error.
       EXPECT_EQ(20, at<TDatabaseSensor_t>(d, "SS").modes[19].fpsMax);
     }},
    {"SS: counts are stored as they stand", "SS", reader(TDatabaseSensor_parse),
     R"({"listInfoNumber":40,"connectPortInfoNumber":5,"listInfos":[{"number":2,"name":"a","drvModeInfos":[{"width":8}]}]})",
     RET_SUCCESS,
     [](const Database& d) {
       const auto& sensor = at<TDatabaseSensor_t>(d, "SS");
       // 40 is more than the list can hold, and still it is stored unchanged. Code that walks the
       // list must therefore limit the count itself, as the serializer does.
       EXPECT_EQ(40, sensor.listInfoNumber);
       EXPECT_EQ(5, sensor.connectPortInfoNumber);
       EXPECT_EQ(2u, sensor.listInfos[0].number);
       EXPECT_EQ(8u, sensor.listInfos[0].drvModeInfos[0].width);
     }},
    {"SS: modes that are no array fail the record", "SS", reader(TDatabaseSensor_parse), R"({"modes":{"a":{}},"listInfoNumber":3})",
     RET_INVALID_PARM, [](const Database& d) { EXPECT_EQ(0, at<TDatabaseSensor_t>(d, "SS").listInfoNumber); }},
    {"TM: a port truncated to 16 bits, an absent part kept", "TM", reader(TDatabaseTransmit_parse),
     R"({"tcp":{"portStream":70000},"fs":{"inputFolder":"/in"}})", RET_SUCCESS,
     [](const Database& d) {
       auto expected = transmitDefault();
       // 70000 - 65536 = 4464, while the other ports keep their defaults because the tcp object
       // names none of them.
       expected.tcp.portStream = 4464;
       strcpy(expected.fs.inputFolder, "/in");
       EXPECT_EQ(bytesOf(expected), bytesOf(at<TDatabaseTransmit_t>(d, "TM")));
     }},
    {"MT: nested weights, the rest zeroed", "MT", reader(TDatabaseMeta_parse),
     R"({"cctConfig":{"cctConfig":[{"cctName":"D65","cctWeight":0.5},{"cctName":"A"}]}})", RET_SUCCESS,
     [](const Database& d) {
       const auto& meta = at<TDatabaseMeta_t>(d, "MT");
       EXPECT_STREQ("D65", meta.cctConfig[0].cctName);
       EXPECT_EQ(0.5f, meta.cctConfig[0].cctWeight);
       // The second entry has no weight in the document, which does not keep its name from being
       // read.
       EXPECT_STREQ("A", meta.cctConfig[1].cctName);
     }},
    {"MT: weights in a plain array are not read", "MT", reader(TDatabaseMeta_parse), R"({"cctConfig":[{"cctName":"D65"}]})",
     RET_SUCCESS, [](const Database& d) { EXPECT_STREQ("", at<TDatabaseMeta_t>(d, "MT").cctConfig[0].cctName); }},
    {"MT: written-only members are not read, a chain id of -1 comes back", "MT", reader(TDatabaseMeta_parse),
     R"({"bufChainId":4294967295,"bitWidth":12,"width":640,"sensorMode":1,"meanLuma":[{"meanRoiWin":[{"width":9}]}]})",
     RET_SUCCESS,
     [](const Database& d) {
       // The comparison covers the whole record, so it also shows that bitWidth, width and
       // sensorMode from the document were passed over.
       auto expected = zeroed<TDatabaseMeta_t>();
       expected.tableNumber = 1;
       // 4294967295 is the unsigned 32-bit form of -1 and comes back as the signed value.
       expected.bufChainId = -1;
       expected.meanLuma[0].meanRoiWin[0].width = 9;
       EXPECT_EQ(bytesOf(expected), bytesOf(at<TDatabaseMeta_t>(d, "MT")));
     }},
    {"IOControl: the input part and the output part", "IOControl", reader(TDatabaseMetaDriver_parse),
     R"({"input":{"bayer_pattern":"RGGB","path":["a.raw","b.raw"],"start_frame":3},"output":{"yuv_file":"o.yuv","dumpStatistic":1}})",
     RET_SUCCESS,
     [](const Database& d) {
       const auto& driver = at<TDatabaseMetaDriver_t>(d, "IOControl");
       EXPECT_STREQ("RGGB", driver.input.bayerPattern);
       // Both entries of the path array are read; the second one shows that the list does not stop
       // after its first.
       EXPECT_STREQ("b.raw", driver.input.path[1]);
       EXPECT_EQ(3, driver.input.startFrame);
       EXPECT_STREQ("o.yuv", driver.output.yuvFile);
       EXPECT_EQ(1, driver.output.dumpStatistic);
     }},
    {"AWM: a mode out of range is not refused", "AWM", reader(TDatabaseAutoWorkMode_parse), R"({"autoWorkMode":300})", RET_SUCCESS,
     [](const Database& d) { EXPECT_EQ(44, at<TDatabaseAutoWorkMode_t>(d, "AWM").autoWorkMode); }},
    {"MISC: the version texts stay", "MISC", reader(TDatabaseMisc_parse),
     R"({"ispVersion":"X","versionNumber":"1","exportDate":"2024","nrReloc":true})", RET_SUCCESS,
     [](const Database& d) {
       const auto& misc = at<TDatabaseMisc_t>(d, "MISC");
       // ispVersion is read, while versionNumber and exportDate from the same document are not:
       // the first keeps its default and the other stays empty.
       EXPECT_STREQ("X", misc.ispVersion);
       EXPECT_TRUE(misc.nrReloc);
       EXPECT_STREQ("6.8.25.2", misc.versionNumber);
       EXPECT_STREQ("", misc.exportDate);
     }},
    {"DUMP: new entries start zeroed", "DUMP", reader(TDatabaseDump_parse),
     R"({"registers":[{"address":"0x10","type":1,"value":"0xff"},{"address":"0x14","isReadAction":true}]})", RET_SUCCESS,
     [](const Database& d) {
       const auto& dump = at<TDatabaseDump_t>(d, "DUMP");
       // Fatal, because the lines below index the list, which might otherwise be shorter or
       // missing.
       ASSERT_EQ(2u, dump.registerNumber);
       EXPECT_EQ(TDatabaseRegisterType_Sensor, dump.pRegisters[0].type);
       EXPECT_STREQ("0xff", dump.pRegisters[0].value);
       // The second object gives no type and no value, so this is the zero the new entry started
       // with.
       EXPECT_EQ(TDatabaseRegisterType_Isp, dump.pRegisters[1].type);
       EXPECT_TRUE(dump.pRegisters[1].isReadAction);
     }},
    {"DUMP: registers that are no array fail the record", "DUMP", reader(TDatabaseDump_parse), R"({"registers":{"a":1}})",
     RET_INVALID_PARM, [](const Database&) {}},
};

TEST(RecordJson, ReadWhatTheDocumentHolds) {
  for (const ParseCase& c : kParseCases) {
    // A new database per row, so that no row sees what an earlier one stored.
    Database database;
    auto document = parse(c.pDocument);
    EXPECT_EQ(c.answer, c.parse(document.get(), database.record(c.pKey))) << c.pName;
    // Adds the name of the row to each failure reported inside check.
    SCOPED_TRACE(c.pName);
    c.check(database);
    // Both missing arguments are tried with the other one valid, so each has to be refused on its
    // own account.
    EXPECT_EQ(RET_INVALID_PARM, c.parse(nullptr, database.record(c.pKey))) << c.pName;
    EXPECT_EQ(RET_INVALID_PARM, c.parse(document.get(), nullptr)) << c.pName;
  }
}

// The counts in the sensor record are plain numbers that a document can set to anything. The
// serializer has to bring them into the range of their lists before it uses them, or it would read
// past the end.
TEST(RecordJson, TheSensorWritesAsManyEntriesAsItsCountsSayWithinTheirLists) {
  struct Case {
    int32_t listInfoNumber;
    uint16_t connectPortInfoNumber;
    uint32_t number;
    // The number of entries expected in the written arrays, the last one for the first entry of
    // listInfos.
    size_t listInfos, connectPortInfos, drvModeInfos;
  };
  // The first row exceeds all three lists and is cut to 30, 2 and 20. In the second a count of -1
  // means no entries, so there is no first entry whose modes could be written, and its 2 is of no
  // effect. The third lies within the limits and is written as it stands.
  const Case cases[] = {{40, 5, 30, 30, 2, 20}, {-1, 1, 2, 0, 1, 0}, {1, 0, 3, 1, 0, 3}};
  for (const Case& c : cases) {
    Database database;
    auto& sensor = *database.query<TDatabaseSensor_t>("SS");
    sensor.listInfoNumber = c.listInfoNumber;
    sensor.connectPortInfoNumber = c.connectPortInfoNumber;
    sensor.listInfos[0].number = c.number;
    auto value = tunebank_test::object();
    ASSERT_EQ(RET_SUCCESS, TDatabaseSensor_serialize(&sensor, value.get()));
    TJsonValue_t* pListInfos = TJsonValue_member2(value.get(), "listInfos");
    EXPECT_EQ(c.listInfos, TJsonValue_size(pListInfos)) << c.listInfoNumber;
    EXPECT_EQ(c.connectPortInfos, TJsonValue_size(TJsonValue_member2(value.get(), "connectPortInfos")));
    // With an empty listInfos the lookups run on from an entry that does not exist, and the size
    // at the end is expected to be 0.
    EXPECT_EQ(c.drvModeInfos, TJsonValue_size(TJsonValue_member2(TJsonValue_item(pListInfos, 0), "drvModeInfos")));
  }
}

TEST(RecordJson, TheSensorRangesGoOutMinFirstAndAreNotRead) {
  Database database;
  auto& sensor = *database.query<TDatabaseSensor_t>("SS");
  // The two counts have to be set, or the serializer would write neither the list nor the mode
  // that holds the range.
  sensor.listInfoNumber = 1;
  sensor.listInfos[0].number = 1;
  // In the record the maximum comes first, then the minimum and the step; the written object
  // starts with the minimum.
  sensor.listInfos[0].drvModeInfos[0].aeInfo.aGainRange[0] = {8, 1, 0.5f};
  auto value = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseSensor_serialize(&sensor, value.get()));
  TJsonValue_t* pMode = TJsonValue_item(TJsonValue_member2(TJsonValue_item(TJsonValue_member2(value.get(), "listInfos"), 0), "drvModeInfos"), 0);
  EXPECT_EQ(R"({"min":1.0,"max":8.0,"step":0.5})",
            render(TJsonValue_item(TJsonValue_member2(TJsonValue_member2(pMode, "aeInfo"), "aGainRange"), 0)));
  // Clears the range and then reads back the document that still holds it. The maximum must stay
  // 0, which shows that the parser does not take ranges in.
  sensor.listInfos[0].drvModeInfos[0].aeInfo.aGainRange[0] = {};
  ASSERT_EQ(RET_SUCCESS, TDatabaseSensor_parse(value.get(), &sensor));
  EXPECT_EQ(0.f, sensor.listInfos[0].drvModeInfos[0].aeInfo.aGainRange[0].max);
}

TEST(RecordJson, TheDumpFollowsItsLatestList) {
  Database database;
  auto& dump = *database.query<TDatabaseDump_t>("DUMP");
  auto three = parse(R"({"registers":[{"address":"a","value":"1"},{"address":"b"},{"address":"c"}]})");
  // The first document makes the list three entries long, so that the next one has something to
  // shrink.
  ASSERT_EQ(RET_SUCCESS, TDatabaseDump_parse(three.get(), &dump));
  EXPECT_EQ(3u, dump.registerNumber);
  // Shrunk to one entry, read over the old first entry: what the new object lacks stays.
  auto one = parse(R"({"registers":[{"address":"z"}]})");
  // Reads a shorter list into the same record. The number of entries follows the latest document,
  // but the entry that remains is not cleared first.
  ASSERT_EQ(RET_SUCCESS, TDatabaseDump_parse(one.get(), &dump));
  ASSERT_EQ(1u, dump.registerNumber);
  EXPECT_STREQ("z", dump.pRegisters[0].address);
  // Comes from the first document: the new object has no value, so the old one stays. Someone who
  // wants clean entries has to reset the record before the parse.
  EXPECT_STREQ("1", dump.pRegisters[0].value);
  auto written = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseDump_serialize(&dump, written.get()));
  // Only the remaining entry is written; the two that were dropped leave no trace in the text.
  EXPECT_EQ(R"({"registers":[{"address":"z","isReadAction":false,"type":0,"value":"1"}]})", render(written.get()));
}

TEST(RecordJson, TheMetaRecordRendersIntoABufferWithItsFrameCount) {
  Database database;
  auto& meta = *database.query<TDatabaseMeta_t>("MT");
  // A value other than zero, so that it can be recognised both in the text and beside it.
  meta.frameCount = 42;
  TJsonWriterOpenParam_t param = {6, 0, ""};
  TJsonWriterHandle_t writer = 0;
  ASSERT_EQ(RET_SUCCESS, TJsonWriter_open(&param, &writer));
  TCommonBuffer_t buffer = {};
  // Renders the record with the caller's writer and leaves the text in the empty buffer; the
  // writer stays open and still belongs to the caller.
  ASSERT_EQ(RET_SUCCESS, TDatabaseMeta_serialize2(&meta, writer, &buffer));
  // The frame count travels in the pointer itself, as a number and not as an address, so it must
  // not be followed or freed.
  EXPECT_EQ(reinterpret_cast<void*>(42), buffer.pUserData);
  // The buffer owns its memory, and the caller has to clear it, as happens below once the text has
  // been copied.
  EXPECT_TRUE(buffer.isAllocated);
  const std::string text(reinterpret_cast<char*>(buffer.pBegin), buffer.size);
  EXPECT_EQ(0u, text.find(R"({"bufChainId":0,"chipId":0,"frameCount":42,)"));
  // strlen stops at the first zero byte, so equality means that the text is terminated, that the
  // terminator is not counted in size and that no zero byte lies within the text.
  EXPECT_EQ(text.size(), strlen(reinterpret_cast<char*>(buffer.pBegin)));
  TCommonBuffer_clear(&buffer);
  // The buffer is empty again after the clear, so the writer handle of 0 is what is refused here.
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseMeta_serialize2(&meta, 0, &buffer));
  TJsonWriter_close(&writer);
}

}  // namespace
