// The database object: open, close, query and the calibration summary.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tunebank_testing.h"
#include "t_database.h"
#include "basekit_testing.h"

using tunebank_test::Database;

namespace {

// Open prints while the Database object is being built, so the capture has to exist before it.
// Both lines are searched for in one text, which lets the test compare their positions: the ISP
// line comes first, then the code version. The sixteen keys looked up afterwards are a sample of
// the registered ones, enough to show that their records exist after open.
TEST(DatabaseOpen, PrintsTheIspAndTheCodeVersionAndOpensEveryRecord) {
  basekit_test::TraceCapture trace;
  Database database;
  const std::string text = trace.text();
  const size_t isp = text.find("ISP Version: PRX4100_V2311\n");
  const size_t code = text.find("Vendrake Version Number: 6.8.25.2\n");
  ASSERT_NE(std::string::npos, isp) << text;
  ASSERT_NE(std::string::npos, code) << text;
  EXPECT_LT(isp, code);
  for (const char* pKey : {"CLB", "C_MODEL", "DVC", "DUMP", "RAM", "IPT", "IOControl", "MT", "MISC", "OPT", "RGT", "SS",
                           "ST", "TL", "TM", "AWM"}) {
    EXPECT_NE(nullptr, database.record(pKey));
  }
  // The RAM record's queue is open from the start.
  EXPECT_NE(0u, database.query<TDatabaseRam_t>("RAM")->hBufferQueueFile);
}

TEST(DatabaseOpen, RefusesMissingOrUsedArguments) {
  // An out handle that is not zero counts as in use. Open refuses it and leaves its value alone,
  // so a caller must zero the handle before opening.
  TDatabaseOpenParam_t param = {};
  TDatabaseHandle_t used = 1;
  TDatabaseHandle_t handle = 0;
  EXPECT_EQ(RET_INVALID_PARM, TDatabase_open(nullptr, &handle));
  EXPECT_EQ(0u, handle);
  EXPECT_EQ(RET_INVALID_PARM, TDatabase_open(&param, nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TDatabase_open(&param, &used));
  EXPECT_EQ(1u, used);
}

TEST(DatabaseClose, FreesTheDatabaseOnceAndClearsTheHandle) {
  TDatabaseOpenParam_t param = {};
  TDatabaseHandle_t handle = 0;
  ASSERT_EQ(RET_SUCCESS, TDatabase_open(&param, &handle));
  EXPECT_EQ(RET_SUCCESS, TDatabase_close(&handle));
  EXPECT_EQ(0u, handle);
  // The first close zeroed the handle, so the second call passes a handle of 0 and is refused
  // instead of freeing again.
  EXPECT_EQ(RET_INVALID_PARM, TDatabase_close(&handle));
  EXPECT_EQ(RET_INVALID_PARM, TDatabase_close(nullptr));
}

TEST(DatabaseClose, ReleasesWhatTheRecordsOwn) {
  // Left for close: a sensor query in RAM and a register list in DUMP (the address sanitizer
  // build reports anything close misses).
  Database database;
  auto* pRam = database.query<TDatabaseRam_t>("RAM");
  // The value is created straight into the record's own pointer and the test keeps no other
  // reference to it, so releasing it falls to the close.
  ASSERT_EQ(RET_SUCCESS, TJsonValue_createInteger(7, &pRam->pJSensorQuery));
  auto document = tunebank_test::parse(R"({"registers": [{"address": "0x10"}, {"address": "0x14"}]})");
  ASSERT_EQ(RET_SUCCESS, TDatabaseDump_parse(document.get(), database.query<TDatabaseDump_t>("DUMP")));
  // A count of 2 proves that the register list was really built, so that close has something to
  // release.
  EXPECT_EQ(2u, database.query<TDatabaseDump_t>("DUMP")->registerNumber);
}

TEST(DatabaseQuery, LendsTheLiveRecordOfAKey) {
  Database database;
  auto* pDevice = database.query<TDatabaseDevice_t>("DVC");
  // The write goes through the first pointer and is read back through a second query, which would
  // fail if query handed out copies.
  pDevice->portId = 7;
  EXPECT_EQ(7, database.query<TDatabaseDevice_t>("DVC")->portId);
  EXPECT_NE(database.record("DVC"), database.record("TL"));
}

TEST(DatabaseQuery, RefusesMissingArgumentsAndLeavesTheOutPointer) {
  Database database;
  int placeholder = 0;
  struct Case {
    const char* pName;
    TDatabaseHandle_t handle;
    const char* pKey;
    bool isOutSet;
  };
  const Case cases[] = {
      {"no database", 0, "DVC", false},
      {"no key", database.handle(), nullptr, false},
      {"empty key", database.handle(), "", false},
      {"out pointer already set", database.handle(), "DVC", true},
  };
  for (const Case& c : cases) {
    // The out pointer must be null on entry. The last case fills it with a real address, and the
    // checks below expect that address back unchanged.
    void* pData = c.isOutSet ? &placeholder : nullptr;
    EXPECT_EQ(RET_INVALID_PARM, TDatabase_query(c.handle, c.pKey, &pData)) << c.pName;
    EXPECT_EQ(c.isOutSet ? static_cast<void*>(&placeholder) : nullptr, pData) << c.pName;
  }
  // Tested apart from the table because the loop has an out pointer to pass in every case.
  EXPECT_EQ(RET_INVALID_PARM, TDatabase_query(database.handle(), "DVC", nullptr));
}

TEST(DatabaseQuery, LogsAKeyThatIsNeverRegistered) {
  Database database;
  void* pData = nullptr;
  // A well-formed key that no record has gives a different code from a bad argument, so callers
  // can tell the two apart.
  EXPECT_EQ(RET_OUT_OF_RANGE, TDatabase_query(database.handle(), "XYZ", &pData));
  // The null also matters to the second query below, which would be refused as a bad argument if
  // the first miss had set the pointer.
  EXPECT_EQ(nullptr, pData);
  EXPECT_EQ("Database: XYZ is never registered", database.logged());
  // Letter case counts.
  EXPECT_EQ(RET_OUT_OF_RANGE, TDatabase_query(database.handle(), "dvc", &pData));
  EXPECT_EQ("Database: dvc is never registered", database.logged());
}

TEST(DatabaseQuery, AnswersTheLoggersRefusalWithoutALogger) {
  TDatabaseOpenParam_t param = {};
  TDatabaseHandle_t handle = 0;
  ASSERT_EQ(RET_SUCCESS, TDatabase_open(&param, &handle));
  void* pData = nullptr;
  // The open parameters name no logger. The miss still has to be logged, the logging call refuses,
  // and its code comes back in place of RET_OUT_OF_RANGE.
  EXPECT_EQ(RET_INVALID_PARM, TDatabase_query(handle, "XYZ", &pData));
  EXPECT_EQ(nullptr, pData);
  TDatabase_close(&handle);
}

// The summary lines after the location prefix, in order.
std::vector<std::string> summaryOf(const std::string& trace) {
  std::vector<std::string> lines;
  size_t begin = 0;
  while (begin < trace.size()) {
    size_t end = trace.find('\n', begin);
    // On a last line without a newline, end is npos and the length is huge; substr cuts it to what
    // is left.
    std::string line = trace.substr(begin, end - begin);
    size_t at = line.find("(): ");
    // Lines without the marker are dropped. The 4 skips the marker itself, so "x(): bls: 1"
    // becomes "bls: 1".
    if (at != std::string::npos) lines.push_back(line.substr(at + 4));
    begin = end == std::string::npos ? trace.size() : end + 1;
  }
  return lines;
}

TEST(DatabaseInfo, PrintsTheCalibrationCountsEachWithinItsList) {
  struct Case {
    const char* pName;
    uint8_t resolutions, framerates, globals, illuminations, bls, cc, lsc;
    std::vector<std::string> lines;
  };
  // A framerate line belongs to a resolution, so the first case, with no resolutions, expects six
  // lines and the others seven. In the last case each count is cut to its list's length, for
  // example 15 cc entries to 14.
  const Case cases[] = {
      {"never loaded", 0, 0, 0, 0, 0, 0, 0,
       {"header/resolution: 0", "awb/global: 0", "awb/illumination: 0", "bls: 0", "cc: 0", "lsc: 0"}},
      {"filled", 1, 3, 1, 5, 1, 12, 4,
       {"header/resolution: 1", "header/resolution[0]/framerate: 3", "awb/global: 1", "awb/illumination: 5", "bls: 1",
        "cc: 12", "lsc: 4"}},
      // Counts from a file that pass their lists: no entry beyond a list is read.
      {"beyond the lists", 200, 255, 9, 8, 2, 15, 9,
       {"header/resolution: 1", "header/resolution[0]/framerate: 5", "awb/global: 1", "awb/illumination: 7", "bls: 1",
        "cc: 14", "lsc: 8"}},
  };
  for (const Case& c : cases) {
    // A new database for each case keeps the counts of one from reaching the next.
    Database database;
    auto* pCalibration = database.query<TDatabaseCalibration_t>("CLB");
    pCalibration->header.resolutionNumber = c.resolutions;
    pCalibration->header.resolutions[0].framerateNumber = c.framerates;
    pCalibration->sensor.awb.globalNumber = c.globals;
    pCalibration->sensor.awb.illuminationNumber = c.illuminations;
    pCalibration->sensor.blsNumber = c.bls;
    pCalibration->sensor.ccNumber = c.cc;
    pCalibration->sensor.lscNumber = c.lsc;
    // Started after the open, so the version lines printed there stay out of this capture.
    basekit_test::TraceCapture trace;
    EXPECT_EQ(RET_SUCCESS, TDatabase_info(database.handle())) << c.pName;
    EXPECT_EQ(c.lines, summaryOf(trace.text())) << c.pName;
  }
  EXPECT_EQ(RET_INVALID_PARM, TDatabase_info(0));
}

}  // namespace
