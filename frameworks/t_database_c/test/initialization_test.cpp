// The ini form of the client configuration: the section mappers and the ini file of a database.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tunebank_testing.h"
#include "t_database_initialization.h"
#include "t_initialization_reader.h"
#include "basekit_testing.h"

namespace {

using tunebank_test::Database;
using tunebank_test::bufferOf;
using tunebank_test::fixture;

// The sections of an ini text, freed with the queue.
class Sections {
 public:
  // Runs the reader once over the text and keeps the sections it delivers in queue_; they outlive
  // the reader, which is closed at the end. The checks are EXPECT_ macros because the fatal
  // ASSERT_ macros return from the enclosing function and gtest does not allow them in a
  // constructor.
  explicit Sections(const std::string& text) {
    const TCommonDQueueOpenParam_t param = {TInitializationSection_deleteData, false};
    EXPECT_EQ(RET_SUCCESS, TCommonDQueue_open(&param, &queue_));
    TInitializationReaderHandle_t reader = 0;
    EXPECT_EQ(RET_SUCCESS, TInitializationReader_open(&reader));
    // The buffer points at the bytes of text itself, so text must stay alive and unchanged during
    // the parse, and the buffer is not cleared here.
    TCommonBuffer_t buffer = bufferOf(text);
    EXPECT_EQ(RET_SUCCESS, TInitializationReader_parse(reader, &buffer, queue_)) << text;
    TInitializationReader_close(&reader);
  }
  ~Sections() { TCommonDQueue_close(&queue_); }
  // A copy would hold the same queue handle, and its destructor would close that queue a second
  // time.
  Sections(const Sections&) = delete;
  Sections& operator=(const Sections&) = delete;

  // The section stays in the queue and belongs to it, so repeated calls give the same pointer. Do
  // not free it, and do not use it once this object is gone.
  TInitializationSection_t* first() const {
    void* pData = nullptr;
    EXPECT_EQ(RET_SUCCESS, TCommonDQueue_front(queue_, &pData));
    return static_cast<TInitializationSection_t*>(pData);
  }

 private:
  TCommonDQueueHandle_t queue_ = 0;
};

// The keys of a section's members, in their order ("" for an empty member).
std::vector<std::string> keysOf(TInitializationSection_t* pSection) {
  std::vector<std::string> keys;
  // The members are read by rotating the queue: one is taken from the front and put back at the
  // end, as many times as there are members. With a, b, c the queue goes b c a, c a b, a b c, so
  // the order is restored. The count is taken beforehand because the queue is never empty between
  // turns and could not end the loop itself.
  const size_t number = TCommonDQueue_length(pSection->hMember);
  for (size_t i = 0; i < number; ++i) {
    void* pData = nullptr;
    EXPECT_EQ(RET_SUCCESS, TCommonDQueue_popFront(pSection->hMember, &pData));
    auto* pMember = static_cast<TInitializationMember_t*>(pData);
    // A std::string must not be built from a null pointer, so a member without a key is listed as
    // an empty text.
    keys.push_back(pMember->pKey != nullptr ? pMember->pKey : "");
    EXPECT_EQ(RET_SUCCESS, TCommonDQueue_pushBack(pSection->hMember, &pData));
  }
  return keys;
}

// The six records of the database as ini text.
std::string iniOf(const Database& database) {
  // Starts empty because the serializer refuses a buffer that already holds something.
  TCommonBuffer_t buffer = {};
  EXPECT_EQ(RET_SUCCESS, TDatabaseInitialization_serialize(database.handle(), &buffer));
  // Copied by size and before the clear below, which gives up the memory that the text is read
  // from.
  std::string text(reinterpret_cast<const char*>(buffer.pBegin), buffer.size);
  TCommonBuffer_clear(&buffer);
  return text;
}

// Hands the answer back instead of checking it, so that a test can also expect a refusal.
int load(const Database& database, const std::string& text) {
  TCommonBuffer_t buffer = bufferOf(text);
  return TDatabaseInitialization_parse(database.handle(), &buffer);
}

TEST(IniFile, FreshDatabaseIsTheDocumentedText) {
  Database database;
  EXPECT_EQ(fixture("fresh.ini"), iniOf(database));
}

// One member in a section of its own, read into a fresh database's record.
struct ValueCase {
  const char* pSection;
  // The whole line "key=value" as it stands in the ini text; the test cuts the key off at the
  // first '='.
  const char* pMember;
  // The answer of the section's mapper when called directly. The load of the same text answers
  // RET_SUCCESS even where this is RET_OUT_OF_RANGE.
  int result;
  const char* pStored;  // the member's value as the section is written back
};

// The value written back for pKey in the section pHeader of the database's ini text.
std::string writtenValue(const Database& database, const std::string& header, const std::string& key) {
  const std::string text = iniOf(database);
  const size_t section = text.find("[" + header + "]\n");
  // The search starts at the header, since a key such as "framerate" is meant within its section.
  // The leading newline ties the key to the start of a line, so that "enable" does not match
  // inside "awb.enable". If the header was not found, the start is npos and this search finds
  // nothing either.
  const size_t at = text.find("\n" + key + "=", section);
  if (section == std::string::npos || at == std::string::npos) return "<missing>";
  // The position found is that of the newline before the key, so the 2 skips this newline and the
  // '='. For "portId" the value starts 1 + 6 + 1 = 8 characters further on.
  const size_t begin = at + key.size() + 2;
  return text.substr(begin, text.find('\n', begin) - begin);
}

// Takes each line of the table down two paths: through the loader into a database, to see the
// value written back, and straight into the section's mapper, to see its answer. Both are needed
// because the loader does not pass on the failure of a single section.
TEST(IniFile, ValuesConvertByTheirKind) {
  // Accepted integers wrap to the field: -1 becomes 65536 - 1 = 65535, and 40000 in a signed field
  // becomes 40000 - 65536 = -25536. Where RET_OUT_OF_RANGE is expected, the stored text is the
  // default of the fresh record, such as 1 for portId or 12 for lsc.bit. The overlong driver name
  // keeps its first 19 characters and the overlong address its first 15.
  const ValueCase cases[] = {
      // 16-bit unsigned: -32768 .. 65535, modulo the width; the leading number of the text
      {"DVC", "portId=2", RET_SUCCESS, "2"},
      {"DVC", "portId=65535", RET_SUCCESS, "65535"},
      {"DVC", "portId=-1", RET_SUCCESS, "65535"},
      {"DVC", "portId=-32768", RET_SUCCESS, "32768"},
      {"DVC", "portId=70000", RET_OUT_OF_RANGE, "1"},
      {"DVC", "portId=-32769", RET_OUT_OF_RANGE, "1"},
      {"DVC", "portId=12ab", RET_SUCCESS, "12"},
      {"DVC", "portId=0x1F", RET_SUCCESS, "0"},
      {"DVC", "portId=abc", RET_SUCCESS, "0"},
      {"DVC", "portId=", RET_SUCCESS, "0"},
      {"DVC", "portId=99999999999999999999", RET_SUCCESS, "0"},
      // 8-bit unsigned: -128 .. 255
      {"C_MODEL", "lsc.bit=-1", RET_SUCCESS, "255"},
      {"C_MODEL", "lsc.bit=255", RET_SUCCESS, "255"},
      {"C_MODEL", "lsc.bit=256", RET_OUT_OF_RANGE, "12"},
      {"C_MODEL", "lsc.bit=300", RET_OUT_OF_RANGE, "12"},
      // 16-bit signed: the same range, written sign-extended
      {"IPT", "paths[0].formatExt=40000", RET_SUCCESS, "-25536"},
      {"IPT", "paths[0].formatExt=65535", RET_SUCCESS, "-1"},
      {"IPT", "paths[0].formatExt=70000", RET_OUT_OF_RANGE, "-1"},
      // Booleans: "true" in any letter case
      {"C_MODEL", "awb.enable=TRUE", RET_SUCCESS, "true"},
      {"C_MODEL", "awb.enable=True", RET_SUCCESS, "true"},
      {"IPT", "isInjectLive=1", RET_SUCCESS, "false"},
      {"IPT", "isInjectLive=yes", RET_SUCCESS, "false"},
      {"IPT", "isInjectLive=truex", RET_SUCCESS, "false"},
      {"IPT", "isInjectLive=", RET_SUCCESS, "false"},
      // 8-byte counts: anything, written signed
      {"TM", "fs.frameCount=-1", RET_SUCCESS, "-1"},
      {"TM", "fs.frameCount=9000000000", RET_SUCCESS, "9000000000"},
      // floats: read as C reads them, written so that they read back the same
      {"IPT", "framerate=29.97", RET_SUCCESS, "29.97"},
      {"IPT", "framerate=1e40", RET_SUCCESS, "0"},
      {"IPT", "framerate=-0.5", RET_SUCCESS, "-0.5"},
      // texts: cut to the field
      {"SS", "driverName=abcdefghijklmnopqrstuvwxy", RET_SUCCESS, "abcdefghijklmnopqrs"},
      {"SS", "driverName=", RET_SUCCESS, ""},
      {"TM", "rtmp.nginxIp=192.168.100.200.12345", RET_SUCCESS, "192.168.100.200"},
      {"TM", "fs.inputFolder=\"/data/in put#1\"", RET_SUCCESS, "\"/data/in put#1\""},
  };
  for (const ValueCase& c : cases) {
    // A new database for each line, so that a refused value shows the default and not what an
    // earlier line stored.
    Database database;
    const std::string key = std::string(c.pMember).substr(0, std::string(c.pMember).find('='));
    EXPECT_EQ(RET_SUCCESS, load(database, "[" + std::string(c.pSection) + "]\n" + c.pMember + "\n")) << c.pMember;
    EXPECT_EQ(c.pStored, writtenValue(database, c.pSection, key)) << c.pMember;
    // The mapper itself answers the width check.
    Sections sections("[" + std::string(c.pSection) + "]\n" + c.pMember + "\n");
    Database fresh;
    // The section header is also the name under which the database finds the record.
    void* pRecord = fresh.record(c.pSection);
    // Stays -1 if no branch below knows the header, so a line for a further section also needs its
    // own branch here, with the mapper and the record type that belong together.
    int result = -1;
    const std::string header = c.pSection;
    if (header == "DVC") result = TDatabaseProtocolInitialization_device_parse(sections.first(), static_cast<TDatabaseDevice_t*>(pRecord));
    if (header == "C_MODEL") result = TDatabaseProtocolInitialization_cModel_parse(sections.first(), static_cast<TDatabaseCModel_t*>(pRecord));
    if (header == "IPT") result = TDatabaseProtocolInitialization_input_parse(sections.first(), static_cast<TDatabaseInput_t*>(pRecord));
    if (header == "SS") result = TDatabaseProtocolInitialization_sensor_parse(sections.first(), static_cast<TDatabaseSensor_t*>(pRecord));
    if (header == "TM") result = TDatabaseProtocolInitialization_transmit_parse(sections.first(), static_cast<TDatabaseTransmit_t*>(pRecord));
    EXPECT_EQ(c.result, result) << c.pMember;
  }
}

// Looks at the stored fields, since the written text alone cannot show how a value is held.
TEST(IniFile, StoresTheTextOfEachKindInItsField) {
  Database database;
  ASSERT_EQ(RET_SUCCESS, load(database,
                              "[TM]\nfs.frameCount=-1\nrtmp.nginxIp=10.0.0.1\n[IPT]\nframerate=29.97\n[SS]\n"
                              "driverName=abcdefghijklmnopqrstuvwxy\n"));
  // The text "-1" fills all 64 bits of the unsigned counter, which is why it is written back as
  // -1.
  EXPECT_EQ(UINT64_MAX, database.query<TDatabaseTransmit_t>("TM")->fs.frameCount);
  EXPECT_STREQ("10.0.0.1", database.query<TDatabaseTransmit_t>("TM")->rtmp.nginxIp);
  // Compared as float: the double 29.97 differs from the nearest float, so the f suffix is needed.
  EXPECT_EQ(29.97f, database.query<TDatabaseInput_t>("IPT")->framerate);
  EXPECT_STREQ("abcdefghijklmnopqrs", database.query<TDatabaseSensor_t>("SS")->driverName);
}

TEST(IniFile, LinesMayEndInCarriageReturns) {
  Database database;
  ASSERT_EQ(RET_SUCCESS, load(database, "[IPT]\r\nisInjectLive=false\r\n[SS]\r\ndriverName=imx728\r\ntestPattern.enable=true\r\n"));
  // The default is true, so false shows that the line was applied.
  EXPECT_FALSE(database.query<TDatabaseInput_t>("IPT")->isInjectLive);
  EXPECT_STREQ("imx728", database.query<TDatabaseSensor_t>("SS")->driverName);
  // A carriage return left on the value would make it "true\r", and a text with anything after
  // "true" reads as false.
  EXPECT_TRUE(database.query<TDatabaseSensor_t>("SS")->testPattern.enable);
}

TEST(IniFile, KeysMatchExactly) {
  // A key that is only a leading part of a row's key, in other letter case, longer, or empty,
  // sets nothing; all members stay in the section, in their order.
  Sections sections("[DVC]\nport=7\nPortId=7\nportIdx=7\n=7\nworkMode=3\noperation=5\n");
  TDatabaseDevice_t device = {1, 1, 1};
  // Unknown keys are no error; the two known ones are applied although workMode stands before
  // operation in the text.
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolInitialization_device_parse(sections.first(), &device));
  EXPECT_EQ(5, device.operation);
  EXPECT_EQ(1, device.portId);
  EXPECT_EQ(3, device.workMode);
  // The extra parentheses keep the commas inside the braces from being taken as separate macro
  // arguments.
  EXPECT_EQ((std::vector<std::string>{"port", "PortId", "portIdx", "", "workMode", "operation"}),
            keysOf(sections.first()));
}

// "paths[0].format" is a leading part of "paths[0].formatExt", so a comparison by prefix would mix
// up the two. The key for paths[3], one past the three input paths, matches no field and does not
// hold back the other members.
TEST(IniFile, FormatKeySetsTheFormatOnly) {
  Database database;
  ASSERT_EQ(RET_SUCCESS, load(database, "[IPT]\npaths[0].formatExt=4\npaths[0].format=17\npaths[3].enable=false\n"));
  const TDatabaseInput_t* pInput = database.query<TDatabaseInput_t>("IPT");
  EXPECT_EQ(17, pInput->paths[0].format);
  EXPECT_EQ(4, pInput->paths[0].formatExt);
}

TEST(IniFile, ValueOutOfRangeChangesNothingOfItsSection) {
  // Members before and after the bad one are not applied; the section keeps all of them.
  Sections sections("[DVC]\noperation=5\nportId=70000\nworkMode=3\n");
  TDatabaseDevice_t device = {1, 1, 1};
  // Has to exist before the mapper is called, as the message checked at the end is written during
  // that call.
  basekit_test::TraceCapture trace;
  EXPECT_EQ(RET_OUT_OF_RANGE, TDatabaseProtocolInitialization_device_parse(sections.first(), &device));
  // operation stands before the bad portId and is still 1, so no field may be stored until the
  // values of the whole section have been checked.
  EXPECT_EQ(1, device.operation);
  EXPECT_EQ(1, device.portId);
  EXPECT_EQ(1, device.workMode);
  EXPECT_EQ((std::vector<std::string>{"operation", "portId", "workMode"}), keysOf(sections.first()));
  EXPECT_NE(std::string::npos, trace.text().find("TDatabaseProtocolInitialization_device_parse(): RET_OUT_OF_RANGE(6)"))
      << trace.text();
}

TEST(IniFile, MappersAnswerMissingArguments) {
  // A section without members still gives a valid section pointer, so in each call below just one
  // argument is missing.
  Sections sections("[DVC]\n");
  TDatabaseDevice_t device = {};
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolInitialization_device_parse(nullptr, &device));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolInitialization_device_parse(sections.first(), nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolInitialization_device_serialize(nullptr, sections.first()));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolInitialization_device_serialize(&device, nullptr));
  TCommonBuffer_t buffer = {};
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseInitialization_parse(0, &buffer));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseInitialization_serialize(0, &buffer));
  Database database;
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseInitialization_parse(database.handle(), nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseInitialization_serialize(database.handle(), nullptr));
}

// Every ini field of the six records away from its default.
void fillAll(const Database& database) {
  // Writes straight into the records through the pointers that query returns, which is why a const
  // database is enough.
  auto* pModel = database.query<TDatabaseCModel_t>("C_MODEL");
  pModel->awb = {200, true};
  pModel->scale = {1, true};
  *database.query<TDatabaseDevice_t>("DVC") = {5, 65535, 3};
  auto* pInput = database.query<TDatabaseInput_t>("IPT");
  pInput->framerate = 29.97f;
  pInput->isInjectLive = false;
  // The numbers depend on the index so that swapped paths or swapped members show up. Path 2 gets
  // format 40002, formatExt -302 and the offset {2, 4}.
  for (int i = 0; i < 3; ++i) {
    TDatabaseInputPath_t& path = pInput->paths[i];
    path.bayerPattern = static_cast<uint16_t>(i + 1);
    path.enable = i != 0;
    // Above 32767, so a detour through a signed 16-bit value would change the written text.
    path.format = static_cast<uint16_t>(40000 + i);
    path.formatExt = static_cast<int16_t>(-300 - i);
    path.rectangle = {static_cast<uint16_t>(720 + i), {static_cast<uint16_t>(i), static_cast<uint16_t>(2 * i)}, 1280};
    path.stitchingMode = 7;
  }
  auto* pOutput = database.query<TDatabaseOutput_t>("OPT");
  for (int i = 0; i < 6; ++i) {
    TDatabaseOutputPath_t& path = pOutput->paths[i];
    path.bayerPattern = static_cast<uint16_t>(i);
    path.bitsIndex = static_cast<uint16_t>(65535 - i);
    // isCrop is set for even paths and enable for odd ones, so exchanging the two flags cannot go
    // unnoticed.
    path.isCrop = i % 2 == 0;
    path.cropRectangle = {static_cast<uint16_t>(10 + i), {3, 4}, static_cast<uint16_t>(20 + i)};
    path.enable = i % 2 != 0;
    path.format = static_cast<uint16_t>(100 + i);
    path.rectangle = {480, {static_cast<uint16_t>(i), 9}, 640};
  }
  auto* pSensor = database.query<TDatabaseSensor_t>("SS");
  strcpy(pSensor->driverName, "imx728");
  pSensor->modeIdx = 3;
  pSensor->testPattern = {true, 9};
  auto* pTransmit = database.query<TDatabaseTransmit_t>("TM");
  pTransmit->fs.isBmp = true;
  pTransmit->fs.frameCount = UINT64_MAX;
  // A blank here, and '#' and ';' in the next text, have to survive the way through the ini text
  // as part of the value.
  strcpy(pTransmit->fs.inputFolder, "/in put");
  strcpy(pTransmit->fs.outputStream, "a#b;c");
  pTransmit->fs.inputFrameEnd = 12345678901ULL;
  pTransmit->http.portControl = 1;
  strcpy(pTransmit->rtmp.nginxIp, "10.1.2.3");
  pTransmit->isStreamable = false;
  pTransmit->tcp.portStream = 65535;
  strcpy(pTransmit->tcp.outputFilePrefix, "frame_");
  strcpy(pTransmit->uart.portControl, "/dev/ttyUSB1");
}

TEST(IniFile, SavedTextLoadsBackEveryValue) {
  Database filled;
  fillAll(filled);
  const std::string text = iniOf(filled);
  Database database;
  ASSERT_EQ(RET_SUCCESS, load(database, text));
  // Equal texts cover all fields at once; the two checks below look at the stored values as well,
  // because a value lost on both ways would still give equal texts.
  EXPECT_EQ(text, iniOf(database));
  EXPECT_EQ(29.97f, database.query<TDatabaseInput_t>("IPT")->framerate);
  EXPECT_STREQ("a#b;c", database.query<TDatabaseTransmit_t>("TM")->fs.outputStream);
}

TEST(IniFile, LoaderMapsEachSectionToItsRecord) {
  Database database;
  basekit_test::TraceCapture trace;
  // Letter case of headers is ignored, a second section wins, unknown sections are passed over,
  // a failing section leaves its record and the load goes on.
  ASSERT_EQ(RET_SUCCESS, load(database,
                              "stray=1\n[dvc]\noperation=5\n[Nope]\nportId=9\n[TM]\nhttp.portControl=1\n"
                              "[SS]\nmodeIdx=65536\ndriverName=x\n[tm]\nhttp.portControl=2\n"));
  EXPECT_EQ(5, database.query<TDatabaseDevice_t>("DVC")->operation);
  // The 9 stands under the unknown header [Nope] and must not fall to the section before it.
  EXPECT_EQ(1, database.query<TDatabaseDevice_t>("DVC")->portId);
  EXPECT_EQ(2, database.query<TDatabaseTransmit_t>("TM")->http.portControl);
  // modeIdx=65536 is one beyond the 16-bit range, so the whole [SS] section is dropped, including
  // its valid driverName.
  EXPECT_STREQ("ov2775", database.query<TDatabaseSensor_t>("SS")->driverName);
  EXPECT_NE(std::string::npos, trace.text().find("WARN")) << trace.text();
  EXPECT_NE(std::string::npos, trace.text().find("1 member(s) outside any section are not read")) << trace.text();
}

TEST(IniFile, RefusedTextChangesNoRecord) {
  Database database;
  // The faulty line comes last, yet the valid operation before it is not applied: the whole text
  // is parsed before any record is touched.
  EXPECT_EQ(RET_INVALID_PARM, load(database, "[DVC]\noperation=5\nno equals sign\n"));
  EXPECT_EQ(1, database.query<TDatabaseDevice_t>("DVC")->operation);
  // An empty text is a valid one without sections, so it succeeds and leaves the defaults.
  EXPECT_EQ(RET_SUCCESS, load(database, ""));
  EXPECT_EQ(fixture("fresh.ini"), iniOf(database));
}

TEST(IniFile, SerializeWantsAnEmptyBuffer) {
  Database database;
  std::string text = "x";
  TCommonBuffer_t buffer = bufferOf(text);
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseInitialization_serialize(database.handle(), &buffer));
  // The refused buffer still points at the caller's text; it was neither released nor replaced.
  EXPECT_EQ(reinterpret_cast<unsigned char*>(text.data()), buffer.pBegin);
}

TEST(IniFile, SaveAndLoadByName) {
  basekit_test::ScratchDir folder;
  Database filled;
  fillAll(filled);
  // The ending of the name selects the form: ".ini" gives the same text as the serializer.
  ASSERT_EQ(RET_SUCCESS, TDatabase_save(filled.handle(), (folder / "a.ini").c_str()));
  EXPECT_EQ(iniOf(filled), basekit_test::readFile(folder / "a.ini"));
  Database database;
  ASSERT_EQ(RET_SUCCESS, TDatabase_load(database.handle(), (folder / "a.ini").c_str()));
  EXPECT_EQ(iniOf(filled), iniOf(database));
  // The ending counts with its letter case: "A.INI" is a binary image.
  ASSERT_EQ(RET_SUCCESS, TDatabase_save(filled.handle(), (folder / "A.INI").c_str()));
  EXPECT_NE(iniOf(filled), basekit_test::readFile(folder / "A.INI"));
  Database other;
  // The load goes by the same rule for the ending, so the binary image is recognised and gives
  // back the same values.
  ASSERT_EQ(RET_SUCCESS, TDatabase_load(other.handle(), (folder / "A.INI").c_str()));
  EXPECT_EQ(iniOf(filled), iniOf(other));
}

}  // namespace
