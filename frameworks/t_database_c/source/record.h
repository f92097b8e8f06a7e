// Record types as the database handles them: size, field table and the operations that are not
// the table's own. The registry, the binary image, the reset of all records and the JSON layouts
// reach every record through one of these.
//
// Adding a record: its structure in a public header, its field table and exported operations in
// its source file (TUNEBANK_RECORD_OPERATIONS when the table does everything), its key beside
// the structure's (t_database.h), a RecordType declared here, and its rows in the lists of
// registry.cpp that it belongs to.
#ifndef TUNEBANK_RECORD_H
#define TUNEBANK_RECORD_H

#include <cstddef>
#include <cstdint>
#include <span>

#include "field.h"
#include "t_database.h"
#include "t_json_value.h"

namespace tunebank {

struct RecordType {
  const char* pKey = nullptr;     // the registry key, the one its structure carries
  const Table* pTable = nullptr;  // nullptr: the record has no field table
  size_t size = 0;                // bytes of the record
  int (*pReset)(void* pConfig) = nullptr;                    // nullptr: the table's defaults
  int (*pParse)(TJsonValue_t* pValue, void* pConfig) = nullptr;  // nullptr: the table's parse
  int (*pSerialize)(const void* pConfig, TJsonValue_t* pValue) = nullptr;
  // Releases what the record owns beyond its bytes (close of the database); nullptr: nothing.
  int (*pRelease)(void* pConfig) = nullptr;
};

// The registry key of a record structure.
template <class Record>
inline constexpr const char* kKeyOf = TDatabaseRecordKey<Record>::pKey;

// A record type described by its structure and table alone.
template <class Record>
constexpr RecordType recordOf(const Table& table) {
  return RecordType{kKeyOf<Record>, &table, table.size};
}

int resetOf(const RecordType& type, void* pConfig);
// 2 (RET_NOT_SUPPORT) for a record without a JSON form.
int parseOf(const RecordType& type, TJsonValue_t* pValue, void* pConfig);
int serializeOf(const RecordType& type, const void* pConfig, TJsonValue_t* pValue);

// The live record of a type; *pResult is the query's answer.
inline void* recordIn(TDatabaseHandle_t handle, const RecordType& type, int* pResult) {
  void* pRecord = nullptr;
  *pResult = TDatabase_query(handle, type.pKey, &pRecord);
  return pRecord;
}

// The live record of a structure, under the key the structure carries.
template <class Record>
Record* recordIn(TDatabaseHandle_t handle, int* pResult) {
  void* pRecord = nullptr;
  *pResult = TDatabase_query(handle, kKeyOf<Record>, &pRecord);
  return static_cast<Record*>(pRecord);
}

// A list of records, in the order its format or walk needs.
using Rows = std::span<const RecordType* const>;

// The registration table, in registration order (a key may be registered twice; the first wins).
Rows registrations();
// The records of the binary image, in image order.
Rows imageRecords();
// The records that TDatabase_reset puts back to their defaults, in reset order.
Rows resetRecords();

extern const RecordType kCalibrationRecord;
extern const RecordType kCModelRecord;
extern const RecordType kDeviceRecord;
extern const RecordType kDumpRecord;
extern const RecordType kRamRecord;
extern const RecordType kInputRecord;
extern const RecordType kMetaDriverRecord;
extern const RecordType kMetaRecord;
extern const RecordType kMiscRecord;
extern const RecordType kOutputRecord;
extern const RecordType kRegisterRecord;
extern const RecordType kSensorRecord;
extern const RecordType kSettingRecord;
extern const RecordType kTileRecord;
extern const RecordType kTransmitRecord;
extern const RecordType kAutoWorkModeRecord;
extern const RecordType k2DNoiseReductionRecord;
extern const RecordType kAuto2DNoiseReductionRecord;
extern const RecordType kBlackLevelSubtractionRecord;
extern const RecordType kAutoBlackLevelSubtractionRecord;
extern const RecordType kColorCorrectionMatrixRecord;
extern const RecordType kAutoColorCorrectionMatrixRecord;
extern const RecordType kColorProcessRecord;
extern const RecordType kAutoColorProcessRecord;
extern const RecordType kDefectPixelClusterCorrectionRecord;
extern const RecordType kAutoDefectPixelClusterCorrectionRecord;
extern const RecordType kDeMosaicRecord;
extern const RecordType kAutoDeMosaicRecord;
extern const RecordType kEdgeEnhanceRecord;
extern const RecordType kAutoEdgeEnhanceRecord;
extern const RecordType kGammaCorrectionRecord;
extern const RecordType kAutoGammaCorrectionRecord;
extern const RecordType kLensShadingCorrectionRecord;
extern const RecordType kAutoLensShadingCorrectionRecord;
extern const RecordType kWideDynamicRangeRecord;
extern const RecordType kAutoWideDynamicRangeRecord;
extern const RecordType kGlobalToneMappingRecord;
extern const RecordType kAutoGlobalToneMappingRecord;
extern const RecordType kHistogramRecord;
extern const RecordType kHistogram2Record;
extern const RecordType kRgbInfraredRadiationRecord;
extern const RecordType k3AInterfaceRecord;
extern const RecordType kIspRecord;
extern const RecordType kExposureControlRecord;
extern const RecordType kAutoExposureRecord;
extern const RecordType kAutoExposureStatisticsRecord;
extern const RecordType kAutoWhiteBalanceRecord;
extern const RecordType kAutoWhiteBalanceCalibDataRecord;
extern const RecordType kGreenEquilibrationRecord;
extern const RecordType kAutoGreenEquilibrationRecord;
extern const RecordType kWhiteBalanceRecord;
extern const RecordType kDigitalGainRecord;
extern const RecordType kCompandRecord;
extern const RecordType kFocusControlRecord;

}  // namespace tunebank

#endif
