// The steps every bridge call shares: conversions between the two sides' widths, the level and
// EDR counts, the table choice, and the failure path of a record look-up.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "bridge.h"
#include "cam_device_word.h"
#include "basekit_testing.h"
#include "tunebank_testing.h"
#include "t_common_tracer.h"

using namespace tunebankx;
using tunebank_test::Database;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Conversion, FloatsIntoIntegersTruncateSaturateAndMapNaNToZero) {
  struct Case {
    float value;
    uint16_t u16;
    int16_t s16;
    uint32_t u32;
  };
  const Case cases[] = {
      {10.9f, 10, 10, 10},
      {-0.9f, 0, 0, 0},
      {-7.5f, 0, -7, 0},
      {65535.9f, 65535, 32767, 65535},
      {65536.0f, 65535, 32767, 65536},
      {-40000.0f, 0, -32768, 0},
      {4294967296.0f, 65535, 32767, 4294967295u},
      {1e20f, 65535, 32767, 4294967295u},
      {kInf, 65535, 32767, 4294967295u},
      {-kInf, 0, -32768, 0},
      {kNaN, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.u16, convert<uint16_t>(c.value));
    EXPECT_EQ(c.s16, convert<int16_t>(c.value));
    EXPECT_EQ(c.u32, convert<uint32_t>(c.value));
  }
  EXPECT_EQ(4294967040u, convert<uint32_t>(4294967040.0f));  // the largest float below 2^32
}

TEST(Conversion, FlagsEnumerationsAndIntegers) {
  EXPECT_EQ(BOOL_TRUE, convert<bool_t>(true));
  EXPECT_EQ(BOOL_FALSE, convert<bool_t>(false));
  bool_t seven;
  std::memcpy(&seven, "\7\0\0\0", sizeof seven);
  EXPECT_TRUE(convert<bool>(seven));
  EXPECT_FALSE(convert<bool>(BOOL_FALSE));
  EXPECT_TRUE(convert<bool>(static_cast<uint8_t>(2)));
  EXPECT_EQ(1u, convert<uint8_t>(true));
  // Enumerations widen, and keep their low bits into the record's narrow fields.
  EXPECT_EQ(2u, convert<uint8_t>(static_cast<CamDeviceCprocColorGamutType_t>(0x102)));
  EXPECT_EQ(1u, convert<uint16_t>(static_cast<CamDeviceSensorFocusPosMode_t>(0x10001)));
  CamDeviceHist64Mode_t mode;
  assign(mode, static_cast<uint16_t>(0x0105));
  EXPECT_EQ(261u, camdev_word(mode)) << "a number no mode names, kept as it is";
  // Signed levels reach unsigned fields bit for bit; signed fields stay signed.
  EXPECT_EQ(4294967295u, convert<uint32_t>(int32_t{-1}));
  EXPECT_EQ(-100, convert<int16_t>(int16_t{-100}));
  EXPECT_EQ(1.5, convert<double>(1.5f));
}

// A caller's enumeration or flag word is converted from the number it holds, whatever it is.
TEST(Conversion, OutsideWordsAreTheirNumbers) {
  const uint32_t word = 0x80000102u;
  CamDeviceCprocColorGamutType_t gamut;
  bool_t flag;
  std::memcpy(&gamut, &word, sizeof gamut);
  std::memcpy(&flag, &word, sizeof flag);
  EXPECT_EQ(2u, convert<uint8_t>(gamut));
  EXPECT_EQ(0x102u, convert<uint16_t>(gamut));
  EXPECT_TRUE(convert<bool>(flag));
  bool_t copy = BOOL_FALSE;
  assign(copy, flag);
  EXPECT_EQ(0, std::memcmp(&copy, &word, sizeof copy)) << "carried as it lies";
}

TEST(Conversion, ArraysOfOtherShapeAreWalkedFlat) {
  uint16_t flat[2][9];
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 9; ++i) flat[c][i] = static_cast<uint16_t>(100 * c + i);
  uint16_t grid[2][3][3] = {};
  assign(grid, flat);
  EXPECT_EQ(5, grid[0][1][2]);
  EXPECT_EQ(108, grid[1][2][2]);
  float widened[2][2] = {};
  const uint8_t bytes[2][2] = {{1, 2}, {3, 4}};
  assign(widened, bytes);
  EXPECT_EQ(4.0f, widened[1][1]);
}

TEST(Bounds, CountsStopAtTheCapacity) {
  EXPECT_EQ(2u, bounded(uint8_t{2}, 25));
  EXPECT_EQ(25u, bounded(uint8_t{255}, 25));
  EXPECT_EQ(0u, bounded(uint8_t{0}, 25));
}

TEST(AutoTable, LevelCountSkipsZerosAnywhere) {
  struct Case {
    float gains[20];
    uint8_t level;
  };
  const Case cases[] = {
      {{1, 2, 0, 4}, 3},
      {{1, 2, 4, 8}, 4},
      {{}, 0},
      {{-0.0f, 0, 0, 3}, 1},
      {{kNaN}, 1},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 20},
  };
  for (const Case& c : cases) EXPECT_EQ(c.level, levelCount(c.gains));
}

TEST(AutoTable, EdrLevelCountsLeadingRisingSteps) {
  struct Case {
    float edr[20];
    uint8_t level;
  };
  Case rising = {{}, 20};
  for (int i = 0; i < 20; ++i) rising.edr[i] = static_cast<float>(i + 1);
  const Case cases[] = {
      {{0, 10, 20, 30, 0}, 4},
      {{5, 5, 6}, 1},
      {{}, 0},
      {{-6, 0, 6, 12, 12}, 4},
      {{1, kNaN, 2}, 1},
      rising,
  };
  for (const Case& c : cases) EXPECT_EQ(c.level, edrLevel(c.edr));
}

struct FakeAuto {
  bool enable;
  int tables[20];
  size_t tableIdx;
};

TEST(AutoTable, ChoiceResetsTheIndexAndFollowsHdrExactlyOne) {
  FakeAuto record = {true, {}, 5};
  for (int i = 0; i < 20; ++i) record.tables[i] = i;
  CamDeviceConfigMode_t mode = CAMDEV_CFG_MODE_MAX;
  // The caller's flag word may hold any number; only 1 chooses the HDR table.
  const uint32_t words[] = {0, 1, 2, 0x80000001u, 0xffffffffu};
  const int expected[] = {0, 1, 0, 0, 0};
  for (int i = 0; i < 5; ++i) {
    record.tableIdx = 5;
    bool_t hdr;
    std::memcpy(&hdr, &words[i], sizeof hdr);
    EXPECT_EQ(expected[i], chosenTable(record, &hdr, mode)) << words[i];
    EXPECT_EQ(0u, record.tableIdx);
    EXPECT_EQ(CAMDEV_CFG_MODE_AUTO, mode);
  }
  record.enable = false;
  chosenTable(record, nullptr, mode);
  EXPECT_EQ(CAMDEV_CFG_MODE_MANUAL, mode);
}

using basekit_test::TraceCapture;

// A structure whose key no database registers.
struct NeverRegistered {
  int value;
};

}  // namespace

template <>
struct TDatabaseRecordKey<NeverRegistered> {
  static constexpr const char* pKey = "NO_SUCH_KEY";
};

namespace {

int lookUpMissing(TDatabaseHandle_t handle, int* pOut) {
  return withRecord<NeverRegistered>(TCOMMON_TRACER_SITE, handle, [&](auto&) { *pOut = 1; }, pOut);
}

TEST(RecordLookUp, AFailingQueryIsTracedNamingTheCallAndAnsweredUnchanged) {
  Database database;
  TraceCapture trace;
  int out = 0;
  EXPECT_EQ(RET_OUT_OF_RANGE, lookUpMissing(database.handle(), &out));
  EXPECT_EQ(0, out);
  const std::string text = trace.text();
  EXPECT_NE(std::string::npos, text.find("lookUpMissing(): RET_OUT_OF_RANGE(6)\n")) << text;
  EXPECT_NE(std::string::npos, database.logged().find("NO_SUCH_KEY is never registered"));
}

TEST(RecordLookUp, AMissingArgumentAnswers13BeforeTheQuery) {
  Database database;
  TraceCapture trace;
  EXPECT_EQ(RET_INVALID_PARM, lookUpMissing(database.handle(), nullptr));
  int out = 0;
  EXPECT_EQ(RET_INVALID_PARM, lookUpMissing(0, &out));
  EXPECT_EQ("", trace.text());
  EXPECT_EQ("", database.logged());
}

}  // namespace
