// The binary image: its layout, round trips, short images and the sanity of a loaded image.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tunebank_testing.h"
#include "t_database.h"
#include "basekit_testing.h"

using tunebank_test::Database;

namespace {

// The whole image: every record in its order, with its size and offset.
struct ImageRow {
  // The key under which the database hands out the record, so that the tests can fill it as raw
  // bytes.
  const char* pKey;
  size_t size;
  // Counted from the start of the image. It could be summed from the sizes, but is written out so
  // that a shifted record is reported at its own place.
  size_t offset;
};

// The order is part of the format. Records follow each other without gaps: CLB takes 81032 bytes,
// which is 0x13C88, and the next record starts there. Offsets such as 0x1B83A are not multiples of
// four, so a record has to be copied out of the image before it is used through its type. A
// changed record size moves every later offset and the total.
constexpr ImageRow kImage[] = {
    {"CLB", 81032, 0x00000},      {"2DNR_5_2", 84, 0x13C88},     {"A2DNR_5_2", 23328, 0x13CDC}, {"BLS", 20, 0x197FC},
    {"ABLS", 8128, 0x19810},      {"C_MODEL", 30, 0x1B7D0},      {"CCM_1_1", 76, 0x1B7EE},      {"ACCM_1_1", 3328, 0x1B83A},
    {"CP_1_0", 88, 0x1C53A},      {"ACP_1_0", 8128, 0x1C592},    {"CPD_1_1", 536, 0x1E552},     {"DPCC", 8270, 0x1E76A},
    {"ADPCC", 48, 0x207B8},       {"DMSC_2", 128, 0x207E8},      {"ADMSC_2", 12528, 0x20868},   {"DG", 44, 0x23958},
    {"EE_2", 340, 0x23984},       {"AEE_2", 112928, 0x23AD8},    {"EC_2", 76, 0x3F3F8},         {"AE_4", 5620, 0x3F444},
    {"AES_2", 16400, 0x40A38},    {"FC", 32, 0x44A48},           {"GC_2", 420, 0x44A68},        {"AGC_2", 52928, 0x44C0C},
    {"GTM", 632, 0x51ACC},        {"AGTM", 253848, 0x51D44},     {"GE", 32, 0x8FCDC},           {"HTG", 176, 0x8FCFC},
    {"HTG_2", 1056, 0x8FDAC},     {"LSC_3", 8832, 0x901CC},      {"ALSC_3", 3336, 0x9244C},     {"RGBIR_2_1", 108, 0x93154},
    {"TL", 8, 0x931C0},           {"WB_1_1", 44, 0x931C8},       {"AWB_4", 4680, 0x931F4},      {"WDR_5_2", 840, 0x9443C},
    {"AWDR_5_2", 213328, 0x94784}, {"AWM", 21, 0xC88D4},         {"DVC", 6, 0xC88E9},           {"IPT", 168, 0xC88EF},
    {"MISC", 83, 0xC8997},        {"OPT", 304, 0xC89EA},         {"SS", 116864, 0xC8B1A},       {"TM", 2704, 0xE539A},
};
// The end of the last record: 0xE539A is 938906, and 938906 + 2704 = 941610.
constexpr size_t kWholeImage = 941610;

// Without a buffer the serializer only counts. It adds to the size it is given, so size must start
// at 0.
size_t imageSize(const Database& database) {
  size_t size = 0;
  EXPECT_EQ(RET_SUCCESS, TDatabaseBinary_serialize(database.handle(), nullptr, &size));
  return size;
}

// Works in two passes, first the size and then the bytes, so the buffer has exactly the room
// needed. The zeroed buffer structure starts writing at offset 0, and afterwards the offset must
// stand at the end.
std::string imageOf(const Database& database) {
  std::string image(imageSize(database), '\0');
  TCommonBuffer_t buffer = {};
  buffer.pBegin = reinterpret_cast<unsigned char*>(image.data());
  buffer.size = image.size();
  EXPECT_EQ(RET_SUCCESS, TDatabaseBinary_serialize(database.handle(), &buffer, nullptr));
  EXPECT_EQ(image.size(), buffer.offset);
  return image;
}

// The image is taken by value because the buffer wants a writable pointer, so the caller's string
// cannot be changed by the load. The copy lives only until the return, which is enough for a parse
// that is finished by then.
int loadImage(const Database& database, std::string image, size_t offset = 0) {
  TCommonBuffer_t buffer = {};
  buffer.pBegin = reinterpret_cast<unsigned char*>(image.data());
  buffer.size = image.size();
  buffer.offset = offset;
  return TDatabaseBinary_parse(database.handle(), &buffer);
}

// Checks the table against itself, without a database, so that a slip in one row is not mistaken
// for a change of the format.
TEST(BinaryImage, TheWholeTableAddsUp) {
  size_t offset = 0;
  for (const ImageRow& row : kImage) {
    EXPECT_EQ(offset, row.offset) << row.pKey;
    offset += row.size;
  }
  EXPECT_EQ(kWholeImage, offset);
}

TEST(BinaryImage, HoldsEachRecordAtItsOffsetWithItsSize) {
  Database database;
  // Starting at 100 shows that the serializer adds to the value and does not overwrite it.
  size_t total = 100;
  ASSERT_EQ(RET_SUCCESS, TDatabaseBinary_serialize(database.handle(), nullptr, &total));
  EXPECT_EQ(100 + kWholeImage, total);
  // Each record marked, so that its bytes show where the image holds it.
  for (size_t i = 0; i < std::size(kImage); ++i) memset(database.record(kImage[i].pKey), static_cast<int>(i + 1), kImage[i].size);
  const std::string image = imageOf(database);
  // Fatal on purpose: with a shorter image, substr below could be asked for a start beyond the end
  // and would throw.
  ASSERT_EQ(kWholeImage, image.size());
  // Record i was filled with the byte i + 1, so CLB holds ones and the last of the 44 records
  // holds 44. No mark is zero, and no two records share one, so a swapped or shifted record shows
  // at once.
  for (size_t i = 0; i < std::size(kImage); ++i) {
    EXPECT_EQ(std::string(kImage[i].size, static_cast<char>(i + 1)), image.substr(kImage[i].offset, kImage[i].size)) << kImage[i].pKey;
  }
}

// The defaults leave no byte to chance, padding and unused entries included: a database opened
// where a closed one's marked records lay gives the same image as the first.
TEST(BinaryImage, IsTheSameForEveryFreshDatabase) {
  // The temporary database is closed at the end of this statement, before the marked one is
  // opened.
  const std::string first = imageOf(Database());
  EXPECT_EQ(kWholeImage, first.size());
  {
    // The inner block closes this database before the next is opened, so that its memory, full of
    // 0xA5, can be handed out again. Any byte the defaults fail to set could then show up in the
    // image.
    Database marked;
    for (const ImageRow& row : kImage) memset(marked.record(row.pKey), 0xA5, row.size);
  }
  EXPECT_EQ(first, imageOf(Database()));
}

TEST(BinaryImage, SaveLoadSaveGivesTheSameBytes) {
  basekit_test::ScratchDir folder;
  const std::string first = folder / "first.bin";
  const std::string second = folder / "second.bin";
  {
    // Closed before the load, so that the second database can get these values from the file
    // alone. The changed records lie at the front of the image and far behind it.
    Database database;
    database.query<TDatabaseDevice_t>("DVC")->portId = 3;
    strcpy(database.query<TDatabaseSensor_t>("SS")->driverName, "imx728");
    database.query<TDatabaseCalibration_t>("CLB")->isLoaded = true;
    database.query<TDatabaseInput_t>("IPT")->paths[2].rectangle.width = 1280;
    ASSERT_EQ(RET_SUCCESS, TDatabase_save(database.handle(), first.c_str()));
  }
  Database database;
  // ST is not among the image's records. It is set before the load so that a load which reset the
  // whole database would be noticed.
  database.query<TDatabaseSetting_t>("ST")->protocol = TDatabaseSettingProtocol_Simulator;
  ASSERT_EQ(RET_SUCCESS, TDatabase_load(database.handle(), first.c_str()));
  EXPECT_EQ(3, database.query<TDatabaseDevice_t>("DVC")->portId);
  EXPECT_STREQ("imx728", database.query<TDatabaseSensor_t>("SS")->driverName);
  EXPECT_TRUE(database.query<TDatabaseCalibration_t>("CLB")->isLoaded);
  // Records outside the image keep what they held.
  EXPECT_EQ(TDatabaseSettingProtocol_Simulator, database.query<TDatabaseSetting_t>("ST")->protocol);
  ASSERT_EQ(RET_SUCCESS, TDatabase_save(database.handle(), second.c_str()));
  // Comparing the files byte for byte also covers the fields that are not checked one by one
  // above.
  EXPECT_EQ(basekit_test::readFile(first), basekit_test::readFile(second));
  EXPECT_EQ(imageSize(database), basekit_test::readFile(first).size());
}

TEST(BinaryImage, RefusesAShortImageWholeAndIgnoresBytesAfterIt) {
  Database source;
  source.query<TDatabaseDevice_t>("DVC")->portId = 9;
  // CLB is the first record of the image. A loader that copied records while reading would already
  // have taken this 3 from an image that turns out too short, and the comparison with the state
  // before would fail.
  source.query<TDatabaseCalibration_t>("CLB")->sensor.ccNumber = 3;
  const std::string image = imageOf(source);
  struct Case {
    const char* pName;
    std::string bytes;
    // Where reading starts. An offset one past the size is worth its own case: size - offset in
    // unsigned arithmetic would wrap to a huge number and look like plenty of bytes. Reading the
    // whole image from offset 1 leaves 941609 bytes, one too few.
    size_t offset;
    int answer;
  };
  const Case cases[] = {
      {"empty", "", 0, RET_OUT_OF_RANGE},
      {"the calibration alone", image.substr(0, 81032), 0, RET_OUT_OF_RANGE},
      {"one byte short", image.substr(0, image.size() - 1), 0, RET_OUT_OF_RANGE},
      {"whole but read from its second byte", image, 1, RET_OUT_OF_RANGE},
      {"an offset beyond the bytes", image, image.size() + 1, RET_OUT_OF_RANGE},
      {"longer than the image", image + "trailing bytes", 0, RET_SUCCESS},
      {"at an offset", "xyz" + image, 3, RET_SUCCESS},
  };
  for (const Case& c : cases) {
    // A new database for each case, so that a successful load cannot serve as the starting state
    // of the next one.
    Database database;
    const std::string before = imageOf(database);
    EXPECT_EQ(c.answer, loadImage(database, c.bytes, c.offset)) << c.pName;
    // After a refusal the database must give the same image as before the call. After a success it
    // must give the source's image, without the bytes in front of or behind it.
    EXPECT_EQ(c.answer == RET_SUCCESS ? image : before, imageOf(database)) << c.pName;
  }
}

TEST(BinaryImage, RefusesABufferWithoutRoomAndWritesNothing) {
  Database database;
  // One byte less than needed, filled with 'x' so that a single written byte would be seen.
  std::string bytes(imageSize(database) - 1, 'x');
  TCommonBuffer_t buffer = {};
  buffer.pBegin = reinterpret_cast<unsigned char*>(bytes.data());
  buffer.size = bytes.size();
  EXPECT_EQ(RET_OUT_OF_RANGE, TDatabaseBinary_serialize(database.handle(), &buffer, nullptr));
  // The offset must not move either, so the caller can use the same buffer again with more room.
  EXPECT_EQ(0u, buffer.offset);
  EXPECT_EQ(std::string(bytes.size(), 'x'), bytes);
  // With neither a buffer nor a size there is nowhere to put a result, which is a parameter error,
  // as is a handle of 0.
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseBinary_serialize(database.handle(), nullptr, nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseBinary_serialize(0, &buffer, nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseBinary_parse(database.handle(), nullptr));
}

// Bytes that no record could hold: a loaded image is made sound before anyone reads it.
TEST(BinaryImage, MakesTextsBooleansAndEnumerationsOfALoadedImageSound) {
  Database source;
  auto& input = *source.query<TDatabaseInput_t>("IPT");
  auto& sensor = *source.query<TDatabaseSensor_t>("SS");
  auto& calibration = *source.query<TDatabaseCalibration_t>("CLB");
  // Written with memset because assigning 7 to a bool would store 1. The enumerations below are
  // filled the same way, byte by byte.
  memset(&input.isInjectLive, 7, 1);
  memset(&input.paths[1].enable, 0xff, 1);
  memset(&input.type, 0x33, sizeof input.type);
  memset(&sensor.modes[4].type, 0xff, sizeof sensor.modes[4].type);
  // A valid value next to the broken one shows that the check resets only what is not an
  // enumerator.
  sensor.modes[5].type = TDatabaseSensor_Type_NativeHdr;
  // Fills the whole text and leaves no terminator. After the load the last byte must be one, so 19
  // of the 20 characters remain.
  memset(sensor.driverName, 'a', sizeof sensor.driverName);
  memset(sensor.listInfos[29].name, 'n', sizeof sensor.listInfos[29].name);
  memset(calibration.header.date, 'd', sizeof calibration.header.date);
  memset(&calibration.isLoaded, 2, 1);
  calibration.sensor.ccNumber = 200;  // a count is clamped where it is used, not here
  const std::string image = imageOf(source);

  Database database;
  ASSERT_EQ(RET_SUCCESS, loadImage(database, image));
  const auto& loadedInput = *database.query<TDatabaseInput_t>("IPT");
  const auto& loadedSensor = *database.query<TDatabaseSensor_t>("SS");
  const auto& loadedCalibration = *database.query<TDatabaseCalibration_t>("CLB");
  // Reads the stored byte itself. Testing the bool directly could hide a 7 or a 2, since both may
  // simply count as true.
  const auto byteOf = [](const void* p) { return *static_cast<const uint8_t*>(p); };
  EXPECT_EQ(1, byteOf(&loadedInput.isInjectLive));
  EXPECT_EQ(1, byteOf(&loadedInput.paths[1].enable));
  // A value outside the enumeration falls back to a fixed member, Sensor for the input and Linear
  // for a sensor mode.
  EXPECT_EQ(TDatabaseInputType_Sensor, loadedInput.type);
  EXPECT_EQ(TDatabaseSensor_Type_Linear, loadedSensor.modes[4].type);
  EXPECT_EQ(TDatabaseSensor_Type_NativeHdr, loadedSensor.modes[5].type);
  EXPECT_EQ(std::string(19, 'a'), loadedSensor.driverName);
  EXPECT_EQ(std::string(19, 'n'), loadedSensor.listInfos[29].name);
  EXPECT_EQ(std::string(49, 'd'), loadedCalibration.header.date);
  EXPECT_EQ(1, byteOf(&loadedCalibration.isLoaded));
  EXPECT_EQ(200, loadedCalibration.sensor.ccNumber);
}

TEST(DatabaseFiles, ChooseTheKindByTheEndingWithItsLetterCase) {
  basekit_test::ScratchDir folder;
  Database database;
  // The value followed through each format below: a load has worked if 4 comes back.
  database.query<TDatabaseDevice_t>("DVC")->workMode = 4;
  struct Case {
    std::string name;
    int save;
  };
  // An image under any name but "*.json" and "*.ini"; "A.JSON" is an image too.
  const Case cases[] = {{"a.bin", RET_SUCCESS}, {"A.JSON", RET_SUCCESS}, {"b.ini", RET_SUCCESS}, {"json", RET_SUCCESS},
                        {"c.json", RET_SUCCESS}};
  for (const Case& c : cases) {
    // The path string is a temporary that lives until the end of the statement, so c_str() stays
    // valid during the save.
    EXPECT_EQ(c.save, TDatabase_save(database.handle(), (folder / c.name).c_str())) << c.name;
  }
  // The size equals that of an image, so the upper-case ending was not taken for JSON. The load
  // below chooses by the same rule and must agree.
  EXPECT_EQ(imageSize(database), basekit_test::readFile(folder / "A.JSON").size());
  Database loaded;
  EXPECT_EQ(RET_SUCCESS, TDatabase_load(loaded.handle(), (folder / "A.JSON").c_str()));
  EXPECT_EQ(4, loaded.query<TDatabaseDevice_t>("DVC")->workMode);
  // "b.ini" holds the ini sections, which load back.
  EXPECT_EQ(0u, basekit_test::readFile(folder / "b.ini").rfind("[C_MODEL]\n", 0));
  // A separate database for each format, so the 4 cannot be left over from the load before.
  Database fromIni;
  EXPECT_EQ(RET_SUCCESS, TDatabase_load(fromIni.handle(), (folder / "b.ini").c_str()));
  EXPECT_EQ(4, fromIni.query<TDatabaseDevice_t>("DVC")->workMode);
  // "c.json" holds the JSON document.
  EXPECT_EQ(0u, basekit_test::readFile(folder / "c.json").rfind("{\n  \"version\": {", 0));
  Database fromJson;
  EXPECT_EQ(RET_SUCCESS, TDatabase_load(fromJson.handle(), (folder / "c.json").c_str()));
  EXPECT_EQ(4, fromJson.query<TDatabaseDevice_t>("DVC")->workMode);
  // A file that cannot be opened answers RET_FAILURE, whereas a null path or a handle of 0 is a
  // parameter error. Callers can tell the two apart.
  EXPECT_EQ(RET_FAILURE, TDatabase_load(loaded.handle(), (folder / "missing.bin").c_str()));
  EXPECT_EQ(RET_INVALID_PARM, TDatabase_load(loaded.handle(), nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TDatabase_save(0, (folder / "a.bin").c_str()));
}

}  // namespace
