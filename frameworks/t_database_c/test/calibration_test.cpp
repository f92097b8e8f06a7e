// The calibration record: its JSON layout, its raw image and the text-array extractor.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tunebank_testing.h"
#include "basekit_testing.h"

namespace {

using tunebank_test::fixture;
using tunebank_test::Json;
using tunebank_test::object;
using tunebank_test::parse;
using tunebank_test::render;

using Calibration = TDatabaseCalibration_t;

// A reset record on the heap (it is 81 KB).
std::unique_ptr<Calibration> fresh() {
  // make_unique value-initialises the record, so it starts zeroed. The tests compare whole records
  // byte by byte and would be unreliable if they began with indeterminate memory.
  auto pRecord = std::make_unique<Calibration>();
  // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be used
  // in a function that returns one.
  EXPECT_EQ(RET_SUCCESS, TDatabaseProtocolCalibration_reset(pRecord.get()));
  return pRecord;
}

// Two records can be compared through this text when only the members that JSON carries matter.
std::string serialized(Calibration* pRecord) {
  Json document = object();
  EXPECT_EQ(RET_SUCCESS, TDatabaseProtocolCalibration_serialize(pRecord, document.get()));
  return render(document.get());
}

// The raw image has the layout of the record in memory, so a field that is moved, added or resized
// makes existing images unreadable. The offsets are spelled as plain numbers so that such a change
// fails here instead of passing unnoticed.
TEST(CalibrationImage, FieldsLieWhereTheImageSaysTheyDo) {
  struct Case {
    const char* pName;
    size_t offset;
    size_t expected;
  };
  using Sensor = TDatabaseCalibrationSensor_t;
  using Global = TDatabaseCalibrationSensorAwbGlobal_t;
  using Illumination = TDatabaseCalibrationSensorAwbIllumination_t;
  using Lsc = TDatabaseCalibrationSensorLsc_t;
  // Offsets inside the sensor are relative to its own type, so this base is added to give the
  // position in the whole image.
  const size_t sensor = offsetof(Calibration, sensor);
  // The numbers tie together through the list capacities: eight lens shadings of 9016 bytes from
  // 8848 end at 80976, where lscNumber lies, and seven illuminations of 768 bytes from 1600 end at
  // 6976. In a lens shading each sample grid takes 33 * 33 * 2 = 2178 bytes, so the blue one at
  // 6838 ends exactly at 9016.
  const Case cases[] = {
      {"sizeof record", sizeof(Calibration), 81032},
      {"header.resolutions", offsetof(Calibration, header.resolutions), 252},
      {"header.resolutionNumber", offsetof(Calibration, header.resolutionNumber), 640},
      {"resolution.framerate", offsetof(TDatabaseCalibrationHeaderResolution_t, framerate), 104},
      {"framerate.fps", offsetof(TDatabaseCalibrationHeaderResolutionFramerate_t, fps), 52},
      {"sensor", sensor, 644},
      {"AWB globals", sensor + offsetof(Sensor, awb.globals), 648},
      {"AWB globalNumber", sensor + offsetof(Sensor, awb.globalNumber), 1596},
      {"AWB illuminations", sensor + offsetof(Sensor, awb.illuminations), 1600},
      {"AWB illuminationNumber", sensor + offsetof(Sensor, awb.illuminationNumber), 6976},
      {"black levels", sensor + offsetof(Sensor, bls), 6980},
      {"blsNumber", sensor + offsetof(Sensor, blsNumber), 7104},
      {"colour corrections", sensor + offsetof(Sensor, cc), 7108},
      {"ccNumber", sensor + offsetof(Sensor, ccNumber), 8844},
      {"lens shadings", sensor + offsetof(Sensor, lsc), 8848},
      {"lscNumber", sensor + offsetof(Sensor, lscNumber), 80976},
      {"system", offsetof(Calibration, system), 80980},
      {"isLoaded", offsetof(Calibration, isLoaded), 81030},
      {"global.kFactor", offsetof(Global, kFactor), 728},
      {"global.iir", offsetof(Global, iir), 912},
      {"sizeof global", sizeof(Global), 948},
      {"illumination.manualWb", offsetof(Illumination, manualWb), 388},
      {"illumination.satCt", offsetof(Illumination, satCt), 504},
      {"illumination.acc", offsetof(Illumination, acc), 568},
      {"sizeof illumination", sizeof(Illumination), 768},
      {"bls.sensorGains", offsetof(TDatabaseCalibrationSensorBls_t, sensorGains), 120},
      {"cc.saturation", offsetof(TDatabaseCalibrationSensorCc_t, saturation), 52},
      {"lsc.sectors", offsetof(Lsc, sectors), 156},
      {"lsc.sampleGreenR", offsetof(Lsc, sampleGreenR), 2482},
      {"lsc.sampleBlue", offsetof(Lsc, sampleBlue), 6838},
      {"sizeof lsc", sizeof(Lsc), 9016},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.offset) << c.pName;

  // And the image holds each value at that offset.
  auto pRecord = fresh();
  // The last sample of the last grid in the second lens shading, so that every stride (table,
  // grid, row and column) takes part in the offset checked below.
  pRecord->sensor.lsc[1].sampleBlue[32][32] = 0xBEEF;
  strcpy(pRecord->system.afpsDefault, "True");
  TCommonBuffer_t buffer = {};
  // The buffer starts out empty and the writer allocates its memory, which is why it has to be
  // cleared at the end.
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolCalibrationBinary_serialize(pRecord.get(), &buffer));
  ASSERT_EQ(81032u, buffer.size);
  uint16_t value = 0;
  // Start of the lens shadings, one whole table, the blue grid within it, then sample 32 * 33 + 32
  // = 1088 at two bytes each: 26878 in all. The copy avoids reading a 16-bit value through a byte
  // pointer.
  memcpy(&value, buffer.pBegin + 8848 + 9016 + 6838 + (32 * 33 + 32) * 2, sizeof value);
  EXPECT_EQ(0xBEEF, value);
  EXPECT_STREQ("True", reinterpret_cast<const char*>(buffer.pBegin + 80980));
  TCommonBuffer_clear(&buffer);
}

// Goes from JSON to a record, to an image and to a second record, then compares the two records as
// raw bytes, so fields that JSON does not carry are covered as well.
TEST(CalibrationImage, ReadsBackWhatItWrites) {
  auto pRecord = fresh();
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolCalibration_parse(fixture("calibration.json").c_str(), pRecord.get()));
  TCommonBuffer_t buffer = {};
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolCalibrationBinary_serialize(pRecord.get(), &buffer));
  // Writing leaves the offset at the end of the image, not at its start.
  EXPECT_EQ(81032u, buffer.offset);
  EXPECT_TRUE(buffer.isAllocated);
  // Writing into a buffer that holds bytes is refused and changes nothing.
  unsigned char* pBegin = buffer.pBegin;
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolCalibrationBinary_serialize(pRecord.get(), &buffer));
  EXPECT_EQ(pBegin, buffer.pBegin);

  auto pCopy = fresh();
  // The reader starts at the offset, which writing left at the end. Without this rewind no bytes
  // would remain and the call would give RET_OUT_OF_RANGE.
  buffer.offset = 0;
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolCalibrationBinary_parse(&buffer, pCopy.get()));
  EXPECT_EQ(81032u, buffer.offset);
  EXPECT_TRUE(pCopy->isLoaded);
  // Reading an image sets isLoaded while parsing JSON leaves it false, so this one expected
  // difference is levelled before the bytes are compared.
  pCopy->isLoaded = pRecord->isLoaded;
  EXPECT_EQ(tunebank_test::bytesOf(*pRecord), tunebank_test::bytesOf(*pCopy));
  TCommonBuffer_clear(&buffer);
}

TEST(CalibrationImage, ReadsOnlyAWholeImage) {
  // Two images one after the other: the second is read at offset 81032.
  std::vector<unsigned char> bytes(2 * 81032, 0);
  bytes[81032 + 0] = 'X';                       // header.date of the second image
  bytes[81032 + 81030] = 7;                     // its isLoaded byte
  memset(&bytes[81032 + 80980], 'a', 50);       // afpsDefault without its terminating zero
  // The offset is 81032 and the size covers both images. The buffer borrows the memory of the
  // vector, so it is not marked as allocated and is not cleared here.
  TCommonBuffer_t buffer = {bytes.data(), 81032, bytes.size(), nullptr, false};
  auto pRecord = fresh();
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolCalibrationBinary_parse(&buffer, pRecord.get()));
  // The offset moves on by one image, from 81032 to 162064, so images that follow each other can
  // be read with repeated calls.
  EXPECT_EQ(162064u, buffer.offset);
  EXPECT_EQ('X', pRecord->header.date[0]);
  // All 50 bytes of the field were 'a'. The reader puts a zero in the last one, which leaves 49
  // characters and keeps the text terminated whatever the image holds.
  EXPECT_EQ(49u, strlen(pRecord->system.afpsDefault));
  EXPECT_TRUE(pRecord->isLoaded);

  // Fewer bytes than an image after the offset: nothing is read.
  const std::string before = tunebank_test::bytesOf(*pRecord);
  struct Case {
    size_t offset;
    size_t size;
  };
  // The first two cases are one byte short: 162064 - 81033 and 81031 both leave 81031 bytes. In
  // the third the offset lies beyond the size, where an unsigned size minus offset would wrap to a
  // huge number and appear to be enough.
  for (const Case& c : {Case{81033, bytes.size()}, Case{0, 81031}, Case{200000, bytes.size()}}) {
    buffer.offset = c.offset;
    buffer.size = c.size;
    EXPECT_EQ(RET_OUT_OF_RANGE, TDatabaseProtocolCalibrationBinary_parse(&buffer, pRecord.get())) << c.offset;
    // A failed read leaves the offset alone as well as the record, so the caller still knows where
    // it stood.
    EXPECT_EQ(c.offset, buffer.offset);
    EXPECT_EQ(before, tunebank_test::bytesOf(*pRecord));
  }
  // A buffer without memory counts as too short, not as a missing argument. Only null pointers
  // give RET_INVALID_PARM.
  TCommonBuffer_t empty = {};
  EXPECT_EQ(RET_OUT_OF_RANGE, TDatabaseProtocolCalibrationBinary_parse(&empty, pRecord.get()));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolCalibrationBinary_parse(nullptr, pRecord.get()));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolCalibrationBinary_parse(&buffer, nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolCalibrationBinary_serialize(nullptr, &empty));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolCalibrationBinary_serialize(pRecord.get(), nullptr));
}

// The fixture holds negative numbers, values beyond the signed 16-bit range and texts, so these
// checks cover the type of a field as well as the key it is read from.
TEST(CalibrationJson, DocumentWithEverySectionLoads) {
  auto pRecord = fresh();
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolCalibration_parse(fixture("calibration.json").c_str(), pRecord.get()));
  const Calibration& c = *pRecord;
  EXPECT_FALSE(c.isLoaded);  // the loader's to set
  EXPECT_STREQ("2024-04-28", c.header.date);
  EXPECT_EQ(1, c.header.resolutionNumber);
  EXPECT_EQ(3840, c.header.resolutions[0].width);
  EXPECT_EQ(2, c.header.resolutions[0].framerateNumber);
  EXPECT_FLOAT_EQ(59.94f, c.header.resolutions[0].framerate[1].fps);
  const TDatabaseCalibrationSensor_t& s = c.sensor;
  EXPECT_EQ(1, s.awb.globalNumber);
  EXPECT_EQ(2, s.awb.illuminationNumber);
  EXPECT_EQ(1, s.blsNumber);
  EXPECT_EQ(2, s.ccNumber);
  EXPECT_EQ(1, s.lscNumber);
  const TDatabaseCalibrationSensorAwbGlobal_t& g = s.awb.globals[0];
  EXPECT_EQ((std::vector<float>{1, 2, 3, 4, 5, 6}), std::vector<float>(g.pcaMatrix, g.pcaMatrix + 6));
  EXPECT_EQ(-6, g.afCbMinRegionMax[5]);
  // The smallest 32-bit value has to arrive without being clamped or changed in sign.
  EXPECT_EQ(INT32_MIN, g.afMaxCSumRegionMin[0]);
  EXPECT_EQ(-12, g.regionSize);
  EXPECT_EQ(-3, g.iir.expPriorFilterSizeMin);
  EXPECT_STREQ("AWB_CLIP_OUTDOOR", g.awbClipOutDoor);
  const TDatabaseCalibrationSensorAwbIllumination_t& d65 = s.awb.illuminations[0];
  EXPECT_FLOAT_EQ(2.0f, d65.gmm.invCovMatrix[3]);
  EXPECT_STREQ("3840x2160_D65_100", d65.alsc.profile);
  EXPECT_FLOAT_EQ(1.3f, d65.manualCcMatrix[8]);
  EXPECT_EQ(-70, d65.satCt.saturation[3]);
  EXPECT_STREQ("3840x2160_D65 3840x2160_D50", d65.acc.profile);
  EXPECT_EQ(12, s.bls[0].bitWidth);
  EXPECT_FLOAT_EQ(-0.25f, s.cc[1].ccMatrix[1]);
  // 40000 is above 32767, the signed 16-bit maximum, so sector sizes and samples have to be held
  // unsigned.
  EXPECT_EQ(40000, s.lsc[0].sectSizeX[4]);
  EXPECT_EQ(40000, s.lsc[0].sampleRed[0][2]);
  EXPECT_EQ(1000, s.lsc[0].sampleRed[1][0]);
  // The largest 16-bit value, which would read as -1 if the sample were signed.
  EXPECT_EQ(65535, s.lsc[0].sampleBlue[0][0]);
  EXPECT_STREQ("False", c.system.afpsDefault);
}

TEST(CalibrationJson, WrittenDocumentReadsBackTheSame) {
  auto pRecord = fresh();
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolCalibration_parse(fixture("calibration.json").c_str(), pRecord.get()));
  const std::string text = serialized(pRecord.get());
  // 16-bit grids go out sign-extended.
  EXPECT_NE(std::string::npos, text.find("\"LSC_SAMPLES_red\":[[1024,1100,-25536,")) << text.substr(0, 200);
  // The record holds a single alsc per illumination, but it is written as a list with one item,
  // the form the parser expects.
  EXPECT_NE(std::string::npos, text.find("\"aLSC\":[{\"resolution\":\"3840x2160\",\"LSC_PROFILE_LIST\":\"3840x2160_D65_100\"}]"));
  auto pCopy = fresh();
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolCalibration_parse(text.c_str(), pCopy.get()));
  // Comparing the second text with the first shows that writing and reading lose nothing that the
  // JSON form carries.
  EXPECT_EQ(text, serialized(pCopy.get()));
  // The sample went out as -25536. Stored in 16 unsigned bits it becomes -25536 + 65536 = 40000
  // again, so the sign extension in the text does no damage.
  EXPECT_EQ(40000, pCopy->sensor.lsc[0].sampleRed[0][2]);
}

TEST(CalibrationJson, ResetRecordIsWrittenEmpty) {
  // Lists without items come out as null too, not as empty brackets, while the objects around them
  // are still written.
  auto pRecord = fresh();
  // The JSON writer renders an empty text as null, which reads back as the empty text it was.
  EXPECT_EQ(
      "{\"header\":{\"creation_date\":null,\"creator\":null,\"sensor_name\":null,\"sample_name\":null,"
      "\"generator_version\":null,\"resolution\":null},"
      "\"sensor\":{\"AWB\":{\"globals\":null,\"illumination\":null},\"BLS\":null,\"CC\":null,\"LSC\":null},"
      "\"system\":{\"AFPS\":{\"aFpsDefault\":null}}}",
      serialized(pRecord.get()));
  Json document = object();
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolCalibration_serialize(nullptr, document.get()));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolCalibration_serialize(pRecord.get(), nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolCalibration_parse(nullptr, pRecord.get()));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolCalibration_parse("{}", nullptr));
}

// A document made of one list of n copies of item, at the path given as nested members.
std::string listOf(const std::string& opening, const std::string& closing, const std::string& item, int n) {
  std::string list;
  // With n = 2 and the item {} this gives [{},{}] between the opening and closing texts. The comma
  // goes before each item but the first, so n = 1 has none.
  for (int i = 0; i < n; ++i) list += (i == 0 ? "" : ",") + item;
  return opening + "[" + list + "]" + closing;
}

// A list that is too long is refused as a whole instead of being cut to its capacity, and the
// record keeps all it held before the call.
TEST(CalibrationJson, ListsBeyondTheirCapacityFailAndChangeNothing) {
  struct Case {
    const char* pOpening;
    const char* pClosing;
    int items;
    int result;
  };
  // Where both sides of a limit are listed, the longest list that fits stands next to one with an
  // item more. The lists of 256 and 257 resolutions guard the order of the check: cut to 8 bits
  // these counts become 0 and 1 and would pass, so the length has to be compared before it is
  // narrowed.
  const Case cases[] = {
      {"{\"header\":{\"resolution\":", "}}", 1, RET_SUCCESS},
      {"{\"header\":{\"resolution\":", "}}", 2, RET_OUT_OF_RANGE},
      {"{\"header\":{\"resolution\":", "}}", 256, RET_OUT_OF_RANGE},
      {"{\"header\":{\"resolution\":", "}}", 257, RET_OUT_OF_RANGE},
      {"{\"header\":{\"resolution\":[{\"framerate\":", "}]}}", 5, RET_SUCCESS},
      {"{\"header\":{\"resolution\":[{\"framerate\":", "}]}}", 6, RET_OUT_OF_RANGE},
      {"{\"sensor\":{\"AWB\":{\"globals\":", "}}}", 2, RET_OUT_OF_RANGE},
      {"{\"sensor\":{\"AWB\":{\"illumination\":", "}}}", 7, RET_SUCCESS},
      {"{\"sensor\":{\"AWB\":{\"illumination\":", "}}}", 8, RET_OUT_OF_RANGE},
      {"{\"sensor\":{\"BLS\":", "}}", 2, RET_OUT_OF_RANGE},
      {"{\"sensor\":{\"CC\":", "}}", 14, RET_SUCCESS},
      {"{\"sensor\":{\"CC\":", "}}", 15, RET_OUT_OF_RANGE},
      {"{\"sensor\":{\"LSC\":", "}}", 8, RET_SUCCESS},
      {"{\"sensor\":{\"LSC\":", "}}", 9, RET_OUT_OF_RANGE},
  };
  for (const Case& c : cases) {
    auto pRecord = fresh();
    // The record is filled first. On an empty one, a parser that cleared the record before failing
    // could not be told from one that left it alone.
    ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolCalibration_parse(fixture("calibration.json").c_str(), pRecord.get()));
    const std::string before = tunebank_test::bytesOf(*pRecord);
    const std::string text = listOf(c.pOpening, c.pClosing, "{\"name\":\"x\"}", c.items);
    EXPECT_EQ(c.result, TDatabaseProtocolCalibration_parse(text.c_str(), pRecord.get())) << text.substr(0, 60) << c.items;
    // Only failures are compared, since a successful parse is meant to change the record.
    if (c.result != RET_SUCCESS) {
      EXPECT_EQ(before, tunebank_test::bytesOf(*pRecord)) << text.substr(0, 60) << c.items;
    }
  }
}

TEST(CalibrationJson, MembersOfOtherShapes) {
  struct Case {
    const char* pName;
    const char* pText;
    int result;
  };
  // The rule for a list of another shape is uneven: an empty object or a string is accepted, but
  // an object with members is refused. The row with RET_FAILURE stands for any error, as the loop
  // below handles that value separately.
  const Case cases[] = {
      {"an empty object", "{}", RET_SUCCESS},
      {"a top-level array", "[{\"header\":{}}]", RET_INVALID_PARM},
      {"a top-level number", "5", RET_INVALID_PARM},
      {"not JSON", "<calibration/>", RET_FAILURE},
      {"a list as an empty object", "{\"header\":{\"resolution\":{}}}", RET_SUCCESS},
      {"a list as a string", "{\"header\":{\"resolution\":\"x\"}}", RET_SUCCESS},
      {"a list as an object with members", "{\"header\":{\"resolution\":{\"name\":\"x\"}}}", RET_INVALID_PARM},
      {"an item that is not an object", "{\"sensor\":{\"CC\":[5]}}", RET_SUCCESS},
  };
  for (const Case& c : cases) {
    auto pRecord = fresh();
    const int result = TDatabaseProtocolCalibration_parse(c.pText, pRecord.get());
    // For text that is not JSON only the failure itself is required, not a particular code.
    if (c.result == RET_FAILURE) {
      EXPECT_NE(RET_SUCCESS, result) << c.pName;
    } else {
      EXPECT_EQ(c.result, result) << c.pName;
    }
    if (result != RET_SUCCESS) {
      // The record was fresh before the call, so equality with another fresh one shows that the
      // failed parse changed nothing.
      EXPECT_EQ(tunebank_test::bytesOf(*fresh()), tunebank_test::bytesOf(*pRecord)) << c.pName;
    }
  }
  auto pRecord = fresh();
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolCalibration_parse("{\"sensor\":{\"CC\":[5]}}", pRecord.get()));
  // The number 5 is not an object but still takes up an entry, so the count follows the length of
  // the list and not the number of usable items.
  EXPECT_EQ(1, pRecord->sensor.ccNumber);
}

TEST(CalibrationJson, ValuesAreConvertedByTheirShape) {
  auto pRecord = fresh();
  ASSERT_EQ(RET_SUCCESS,
            TDatabaseProtocolCalibration_parse(
                "{\"header\":{\"resolution\":[{\"width\":70000,\"height\":-1,\"framerate\":[{\"fps\":\"fast\"}]}]},"
                "\"sensor\":{\"awb\":{\"globals\":[{}]},\"AWB\":{\"globals\":[{\"PCAMatrix\":[1,2,3,4,5,6]}],"
                "\"illumination\":[{\"aLSC\":[{\"resolution\":\"first\"},{\"resolution\":\"second\"}]},"
                "{\"aLSC\":{\"resolution\":\"object\"}}]},"
                "\"BLS\":[{\"bitWidth\":300,\"blsData\":[1,2]}],"
                "\"LSC\":[{\"LSC_SAMPLES_red\":[[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,"
                "27,28,29,30,31,32,33,34]]}]}}",
                pRecord.get()));
  const Calibration& c = *pRecord;
  // Numbers too large for a field keep their low bits and are not clamped: 70000 - 65536 = 4464.
  EXPECT_EQ(4464, c.header.resolutions[0].width);
  EXPECT_EQ(65535, c.header.resolutions[0].height);
  // A text where a number is expected gives 0 and does not fail the parse.
  EXPECT_EQ(0.0f, c.header.resolutions[0].framerate[0].fps);
  // Member names match without regard to case and the first match wins. The lower-case awb comes
  // first with an empty global, so the matrix under AWB is never reached.
  EXPECT_EQ((std::vector<float>(6, 0.0f)), std::vector<float>(c.sensor.awb.globals[0].pcaMatrix, c.sensor.awb.globals[0].pcaMatrix + 6));
  // Only the first item of the aLSC list is used, as the record has room for one.
  EXPECT_STREQ("first", c.sensor.awb.illuminations[0].alsc.resolution);
  // The second illumination gives aLSC as a bare object. It is passed over, so the text stays
  // empty and the parse still succeeds.
  EXPECT_STREQ("", c.sensor.awb.illuminations[1].alsc.resolution);
  // The same cut in 8 bits: 300 - 256 = 44.
  EXPECT_EQ(44, c.sensor.bls[0].bitWidth);
  EXPECT_EQ((std::vector<int32_t>{1, 2, 0, 0}), std::vector<int32_t>(c.sensor.bls[0].data, c.sensor.bls[0].data + 4));
  // The row in the document has 34 values for 33 columns. The last one kept is 33, and the extra
  // 34 is dropped; the next check shows that it does not spill into the following row.
  EXPECT_EQ(33, c.sensor.lsc[0].sampleRed[0][32]);
  EXPECT_EQ(0, c.sensor.lsc[0].sampleRed[1][0]);
  const std::string text = serialized(pRecord.get());
  // The height is written unsigned, unlike the samples of the grids, which go out sign-extended.
  EXPECT_NE(std::string::npos, text.find("\"height\":65535")) << text.substr(0, 300);
  EXPECT_NE(std::string::npos, text.find("\"aLSC\":[{\"resolution\":\"first\",")) << text;
}

// The items of the list after key in text, as the texts up to the next blank or "]".
std::vector<std::string> itemsOf(const std::string& text, const char* pKey, int* pResult) {
  TCommonDQueueHandle_t queue = 0;
  EXPECT_EQ(RET_SUCCESS, TCommonDQueue_open(nullptr, &queue));
  // The size leaves out the terminating zero. The cast is only there because the buffer type takes
  // a pointer to writable bytes.
  TCommonBuffer_t buffer = {reinterpret_cast<unsigned char*>(const_cast<char*>(text.c_str())), 0, text.size(), nullptr, false};
  *pResult = TDatabaseCalibrationTxt_extractArray(&buffer, pKey, queue);
  std::vector<std::string> items;
  // The loop ends when the queue has nothing left to give. The pointer is reset each round so that
  // no item of an earlier round can be taken for a new one.
  for (void* pItem = nullptr; TCommonDQueue_popFront(queue, &pItem) == RET_SUCCESS; pItem = nullptr) {
    const char* p = static_cast<const char*>(pItem);
    // The queue holds pointers into the text, so the text has to outlive the queue and the items
    // are not freed one by one.
    EXPECT_TRUE(p >= text.c_str() && p < text.c_str() + text.size());  // inside the text, not a copy
    // An item is not terminated where it ends: its pointer runs on through the rest of the text.
    // For "1.5 0 0" the first item is cut at the blank to give "1.5".
    items.emplace_back(p, strcspn(p, " \t\r\n\v\f]"));
  }
  TCommonDQueue_close(&queue);
  return items;
}

// The search takes the first place where the key occurs, then the first opening bracket after it,
// then a closing bracket after that. If one of the three is missing the result is RET_WRONG_CONFIG
// and the queue stays empty.
TEST(CalibrationText, ExtractsTheItemsOfTheListAfterAKey) {
  struct Case {
    const char* pName;
    const char* pText;
    const char* pKey;
    int result;
    std::vector<std::string> items;
  };
  // The key is matched as plain text, not as a word, so ctm is also found inside xctmy. A key that
  // is part of an earlier name would therefore pick up the wrong list. Only white space separates
  // items, which leaves a comma attached to its number.
  const Case cases[] = {
      {"nine numbers", "ctm = [ 1.5 0 0\n 0 1 0\t0 0 -2e-1 ]", "ctm", RET_SUCCESS,
       {"1.5", "0", "0", "0", "1", "0", "0", "0", "-2e-1"}},
      {"no space at the brackets", "ctm=[1 2]", "ctm", RET_SUCCESS, {"1", "2"}},
      {"empty brackets", "ctm []", "ctm", RET_SUCCESS, {}},
      {"brackets of blanks", "ctm [ \n\t ]", "ctm", RET_SUCCESS, {}},
      {"commas do not separate", "ctm [1,2, 3]", "ctm", RET_SUCCESS, {"1,2,", "3"}},
      {"the first occurrence, inside a word", "xctmy [7] ctm [8]", "ctm", RET_SUCCESS, {"7"}},
      {"the first bracket after the key", "ctm is here: see [4 5]", "ctm", RET_SUCCESS, {"4", "5"}},
      {"a later key", "a [1] LSC_SECT_SIZE_X [ 10 20 ]", "LSC_SECT_SIZE_X", RET_SUCCESS, {"10", "20"}},
      {"no key", "abc [1]", "ctm", RET_WRONG_CONFIG, {}},
      {"no opening bracket", "ctm 1 2 3", "ctm", RET_WRONG_CONFIG, {}},
      {"no closing bracket", "ctm [1 2 3", "ctm", RET_WRONG_CONFIG, {}},
      {"a closing bracket only before", "] ctm [1", "ctm", RET_WRONG_CONFIG, {}},
  };
  for (const Case& c : cases) {
    // Starts at -1 so that a result that was never stored does not pass for a valid one.
    int result = -1;
    // The text passed here is a temporary string that ends with this statement, which is fine
    // because the items come back as copies.
    EXPECT_EQ(c.items, itemsOf(c.pText, c.pKey, &result)) << c.pName;
    EXPECT_EQ(c.result, result) << c.pName;
  }
}

TEST(CalibrationText, RefusesMissingArguments) {
  TCommonDQueueHandle_t queue = 0;
  ASSERT_EQ(RET_SUCCESS, TCommonDQueue_open(nullptr, &queue));
  char text[] = "ctm [1]";
  TCommonBuffer_t buffer = {reinterpret_cast<unsigned char*>(text), 0, 0, nullptr, false};
  TCommonBuffer_t empty = {};
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseCalibrationTxt_extractArray(nullptr, "ctm", queue));
  // A buffer without memory is a missing argument here, while the reader of the raw image answers
  // RET_OUT_OF_RANGE for the same buffer.
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseCalibrationTxt_extractArray(&empty, "ctm", queue));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseCalibrationTxt_extractArray(&buffer, nullptr, queue));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseCalibrationTxt_extractArray(&buffer, "ctm", 0));
  // A size bounds the search even without a terminating zero.
  char unterminated[7] = {'c', 't', 'm', ' ', '[', '1', ']'};
  TCommonBuffer_t bounded = {reinterpret_cast<unsigned char*>(unterminated), 0, sizeof unterminated, nullptr, false};
  EXPECT_EQ(RET_SUCCESS, TDatabaseCalibrationTxt_extractArray(&bounded, "ctm", queue));
  // The queue was shared with the refused calls above, so a length of exactly 1 also shows that
  // none of them added an item.
  EXPECT_EQ(1u, TCommonDQueue_length(queue));
  TCommonDQueue_close(&queue);
}

}  // namespace
