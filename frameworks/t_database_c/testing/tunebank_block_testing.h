// Fixtures of the block-record tests: a record's operations on untyped pointers, so that the
// records of a block family can be tested from one table of cases, and the checks every family
// shares.
#ifndef TUNEBANK_BLOCK_TESTING_H
#define TUNEBANK_BLOCK_TESTING_H

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tunebank_testing.h"

namespace tunebank_test {

// A record's three operations on untyped pointers, for tables of cases.
struct Operations {
  std::function<int(void*)> reset;
  std::function<int(TJsonValue_t*, void*)> parse;
  std::function<int(void*, TJsonValue_t*)> serialize;
};

template <class Record>
Operations operationsOf(int (*pReset)(Record*), int (*pParse)(TJsonValue_t*, Record*), int (*pSerialize)(Record*, TJsonValue_t*)) {
  return {[pReset](void* p) { return pReset(static_cast<Record*>(p)); },
          [pParse](TJsonValue_t* v, void* p) { return pParse(v, static_cast<Record*>(p)); },
          [pSerialize](void* p, TJsonValue_t* v) { return pSerialize(static_cast<Record*>(p), v); }};
}

#define OPERATIONS(Name) ::tunebank_test::operationsOf(Name##_reset, Name##_parse, Name##_serialize)

struct RecordCase {
  const char* pKey;
  std::string defaults;  // the record's default bytes
  Operations operations;
  bool isReset;          // in the list of the reset of all records
};

template <class Record>
RecordCase recordCase(const char* pKey, const Record& defaults, Operations operations, bool isReset = true) {
  return {pKey, bytesOf(defaults), std::move(operations), isReset};
}

inline std::string bytesAt(const Database& database, const RecordCase& c) {
  return std::string(static_cast<const char*>(database.record(c.pKey)), c.defaults.size());
}

inline std::string serialized(const Database& database, const RecordCase& c) {
  auto value = object();
  EXPECT_EQ(RET_SUCCESS, c.operations.serialize(database.record(c.pKey), value.get())) << c.pKey;
  return render(value.get());
}

inline const RecordCase& caseOf(const std::vector<RecordCase>& cases, const std::string& key) {
  for (const RecordCase& c : cases) {
    if (key == c.pKey) return c;
  }
  ADD_FAILURE() << key;
  return cases.front();
}

// ---- The block records ---------------------------------------------------------------------

inline int autoWhiteBalanceCalibDataReset(void* pConfig) {
  return TDatabaseAutoWhiteBalance_4_calibData_reset(static_cast<TDatabaseAutoWhiteBalance_4_CalibData_t*>(pConfig));
}

inline TDatabaseExposureControl_2_t exposureControlDefaults() {
  auto record = zeroed<TDatabaseExposureControl_2_t>();
  for (int i = 0; i < 4; ++i) {
    record.gain.analog[i] = 1.0f;
    record.gain.digital[i] = 1.0f;
    record.integrationTime[i] = 100000.0f;
  }
  return record;
}

// Every ISP block record once: its defaults, its exported operations and whether the reset of
// all records restores it.
inline std::vector<RecordCase> blockRecordCases() {
  auto bls = zeroed<TDatabaseBlackLevelSubtraction_t>();
  bls.overrideCaliEn = true;
  bls.bitWidth = 12;
  auto ccm = zeroed<TDatabaseColorCorrectionMatrix_1_1_t>();
  ccm.overrideCaliEn = true;
  auto dmsc = zeroed<TDatabaseDeMosaic_2_t>();
  dmsc.overrideCaliEn = true;
  auto lsc = zeroed<TDatabaseLensShadingCorrection_3_t>();
  lsc.overrideCaliEn = true;
  return {
      recordCase("2DNR_5_2", zeroed<TDatabase2DNoiseReduction_5_2_t>(), OPERATIONS(TDatabase2DNoiseReduction_5_2)),
      recordCase("A2DNR_5_2", zeroed<TDatabaseAuto2DNoiseReduction_5_2_t>(), OPERATIONS(TDatabaseAuto2DNoiseReduction_5_2)),
      recordCase("BLS", bls, OPERATIONS(TDatabaseBlackLevelSubtraction)),
      recordCase("ABLS", zeroed<TDatabaseAutoBlackLevelSubtraction_t>(), OPERATIONS(TDatabaseAutoBlackLevelSubtraction)),
      recordCase("CCM_1_1", ccm, OPERATIONS(TDatabaseColorCorrectionMatrix_1_1)),
      // The auto colour-correction record is not in the reset list, its manual twin is.
      recordCase("ACCM_1_1", zeroed<TDatabaseAutoColorCorrectionMatrix_1_1_t>(), OPERATIONS(TDatabaseAutoColorCorrectionMatrix_1_1),
                 false),
      recordCase("CP_1_0", zeroed<TDatabaseColorProcess_1_0_t>(), OPERATIONS(TDatabaseColorProcess_1_0)),
      recordCase("ACP_1_0", zeroed<TDatabaseAutoColorProcess_1_0_t>(), OPERATIONS(TDatabaseAutoColorProcess_1_0)),
      recordCase("DPCC", zeroed<TDatabaseDefectPixelClusterCorrection_t>(), OPERATIONS(TDatabaseDefectPixelClusterCorrection)),
      recordCase("ADPCC", zeroed<TDatabaseAutoDefectPixelClusterCorrection_t>(), OPERATIONS(TDatabaseAutoDefectPixelClusterCorrection)),
      recordCase("DMSC_2", dmsc, OPERATIONS(TDatabaseDeMosaic_2)),
      recordCase("ADMSC_2", zeroed<TDatabaseAutoDeMosaic_2_t>(), OPERATIONS(TDatabaseAutoDeMosaic_2)),
      recordCase("EE_2", zeroed<TDatabaseEdgeEnhance_2_t>(), OPERATIONS(TDatabaseEdgeEnhance_2)),
      recordCase("AEE_2", zeroed<TDatabaseAutoEdgeEnhance_2_t>(), OPERATIONS(TDatabaseAutoEdgeEnhance_2)),
      recordCase("GC_2", zeroed<TDatabaseGammaCorrection_2_t>(), OPERATIONS(TDatabaseGammaCorrection_2)),
      recordCase("AGC_2", zeroed<TDatabaseAutoGammaCorrection_2_t>(), OPERATIONS(TDatabaseAutoGammaCorrection_2)),
      recordCase("AWB_4", zeroed<TDatabaseAutoWhiteBalance_4_t>(), OPERATIONS(TDatabaseAutoWhiteBalance_4)),
      // Only a reset: no JSON form.
      recordCase("AWB_4_CD", zeroed<TDatabaseAutoWhiteBalance_4_CalibData_t>(), {autoWhiteBalanceCalibDataReset, nullptr, nullptr}),
      recordCase("GE", zeroed<TDatabaseGreenEquilibration_t>(), OPERATIONS(TDatabaseGreenEquilibration)),
      recordCase("AGE", zeroed<TDatabaseAutoGreenEquilibration_t>(), OPERATIONS(TDatabaseAutoGreenEquilibration)),
      recordCase("WB_1_1", zeroed<TDatabaseWhiteBalance_1_1_t>(), OPERATIONS(TDatabaseWhiteBalance_1_1)),
      recordCase("DG", zeroed<TDatabaseDigitalGain_t>(), OPERATIONS(TDatabaseDigitalGain)),
      recordCase("CPD_1_1", zeroed<TDatabaseCompand_1_1_t>(), OPERATIONS(TDatabaseCompand_1_1)),
      // Focus control is not in the list of the reset of all records.
      recordCase("FC", zeroed<TDatabaseFocusControl_t>(), OPERATIONS(TDatabaseFocusControl), false),
      recordCase("AE_4", zeroed<TDatabaseAutoExposure_4_t>(), OPERATIONS(TDatabaseAutoExposure_4)),
      recordCase("AES_2", zeroed<TDatabaseAutoExposureStatistics_2_t>(), OPERATIONS(TDatabaseAutoExposureStatistics_2)),
      // The exposure control is not in the reset list.
      recordCase("EC_2", exposureControlDefaults(), OPERATIONS(TDatabaseExposureControl_2), false),
      recordCase("LSC_3", lsc, OPERATIONS(TDatabaseLensShadingCorrection_3)),
      recordCase("ALSC_3", zeroed<TDatabaseAutoLensShadingCorrection_3_t>(), OPERATIONS(TDatabaseAutoLensShadingCorrection_3)),
      recordCase("WDR_5_2", zeroed<TDatabaseWideDynamicRange_5_2_t>(), OPERATIONS(TDatabaseWideDynamicRange_5_2)),
      recordCase("AWDR_5_2", zeroed<TDatabaseAutoWideDynamicRange_5_2_t>(), OPERATIONS(TDatabaseAutoWideDynamicRange_5_2)),
      recordCase("GTM", zeroed<TDatabaseGlobalToneMapping_t>(), OPERATIONS(TDatabaseGlobalToneMapping)),
      recordCase("AGTM", zeroed<TDatabaseAutoGlobalToneMapping_t>(), OPERATIONS(TDatabaseAutoGlobalToneMapping)),
      // The histograms are not in the list of the reset of all records.
      recordCase("HTG", zeroed<TDatabaseHistogram_t>(), OPERATIONS(TDatabaseHistogram), false),
      recordCase("HTG_2", zeroed<TDatabaseHistogram_2_t>(), OPERATIONS(TDatabaseHistogram_2), false),
      recordCase("RGBIR_2_1", zeroed<TDatabaseRgbInfraredRadiation_2_1_t>(), OPERATIONS(TDatabaseRgbInfraredRadiation_2_1)),
  };
}

// The cases of the given block records, in the order given.
inline std::vector<RecordCase> blockRecordCases(std::initializer_list<const char*> keys) {
  const std::vector<RecordCase> all = blockRecordCases();
  std::vector<RecordCase> cases;
  for (const char* pKey : keys) cases.push_back(caseOf(all, pKey));
  return cases;
}

// Every record holds its defaults after open and again after its reset.
inline void expectDefaultsAfterOpenAndReset(const std::vector<RecordCase>& cases) {
  Database database;
  for (const RecordCase& c : cases) {
    EXPECT_EQ(c.defaults, bytesAt(database, c)) << c.pKey << " after open";
    memset(database.record(c.pKey), 0x5a, c.defaults.size());
    EXPECT_EQ(RET_SUCCESS, c.operations.reset(database.record(c.pKey))) << c.pKey;
    EXPECT_EQ(c.defaults, bytesAt(database, c)) << c.pKey << " after reset";
  }
}

// The reset of all records restores the records of its list and leaves the others.
inline void expectResetOfAllRecords(const std::vector<RecordCase>& cases) {
  Database database;
  for (const RecordCase& c : cases) memset(database.record(c.pKey), 0x5a, c.defaults.size());
  ASSERT_EQ(RET_SUCCESS, TDatabase_reset(database.handle()));
  for (const RecordCase& c : cases) {
    EXPECT_EQ(c.isReset ? c.defaults : std::string(c.defaults.size(), 0x5a), bytesAt(database, c)) << c.pKey;
  }
}

// Each operation answers 13 for each missing argument and touches nothing.
inline void expectMissingArgumentsRefused(const Database& database, const std::vector<RecordCase>& cases) {
  auto value = object();
  for (const RecordCase& c : cases) {
    EXPECT_EQ(RET_INVALID_PARM, c.operations.reset(nullptr)) << c.pKey;
    if (!c.operations.parse) continue;  // a record with only a reset
    EXPECT_EQ(RET_INVALID_PARM, c.operations.parse(nullptr, database.record(c.pKey))) << c.pKey;
    EXPECT_EQ(RET_INVALID_PARM, c.operations.parse(value.get(), nullptr)) << c.pKey;
    EXPECT_EQ(RET_INVALID_PARM, c.operations.serialize(nullptr, value.get())) << c.pKey;
    EXPECT_EQ(RET_INVALID_PARM, c.operations.serialize(database.record(c.pKey), nullptr)) << c.pKey;
  }
  EXPECT_EQ(0u, TJsonValue_size(value.get()));
}

// The members of a fresh record's serialize, in their order.
struct MemberCase {
  const char* pKey;
  std::vector<std::string> members;
};

inline void expectMembers(const std::vector<RecordCase>& records, const std::vector<MemberCase>& cases) {
  Database database;
  for (const MemberCase& c : cases) {
    auto value = object();
    ASSERT_EQ(RET_SUCCESS, caseOf(records, c.pKey).operations.serialize(database.record(c.pKey), value.get()));
    EXPECT_EQ(c.members, keysOf(value.get())) << c.pKey;
  }
}

// A gain-table auto record: what a fresh one writes, and that with more than 20 tables in use
// (as an image may give) it writes 20, each with the members of its table in order.
struct AutoCase {
  const char* pKey;
  const char* pEmpty;                // the fresh record
  std::vector<std::string> members;  // of a table object
  size_t tableNumberOffset;
};

inline void expectAutoTables(const std::vector<RecordCase>& records, const std::vector<AutoCase>& cases) {
  Database database;
  for (const AutoCase& c : cases) {
    const RecordCase& record = caseOf(records, c.pKey);
    EXPECT_EQ(c.pEmpty, serialized(database, record)) << c.pKey;
    size_t* pTableNumber = reinterpret_cast<size_t*>(static_cast<char*>(database.record(c.pKey)) + c.tableNumberOffset);
    *pTableNumber = 21;
    auto value = object();
    ASSERT_EQ(RET_SUCCESS, record.operations.serialize(database.record(c.pKey), value.get()));
    const TJsonValue_t* pTables = TJsonValue_member2(value.get(), "tables");
    ASSERT_EQ(20u, TJsonValue_size(pTables)) << c.pKey;
    EXPECT_EQ(c.members, keysOf(TJsonValue_item(const_cast<TJsonValue_t*>(pTables), 19))) << c.pKey;
  }
}

// Each parse case (tunebank_testing.h) read into a record of a fresh database and checked.
template <size_t N>
void runParseCases(const std::vector<RecordCase>& records, const ParseCase (&cases)[N]) {
  for (const ParseCase& c : cases) {
    Database database;
    void* pRecord = database.record(c.pKey);
    if (c.prepare) c.prepare(pRecord);
    auto document = parse(c.document);
    EXPECT_EQ(RET_SUCCESS, caseOf(records, c.pKey).operations.parse(document.get(), pRecord)) << c.pName;
    SCOPED_TRACE(c.pName);
    c.check(pRecord);
  }
}

}  // namespace tunebank_test

#endif
