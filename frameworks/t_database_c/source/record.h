// Record types as the database handles them: size, field table and the operations that are not
// the table's own. The registry, the binary image, the reset of all records and the JSON layouts
// reach every record through one of these.
//
// Adding a record: its structure in a public header, its field table and exported operations in
// its source file (TUNEBANK_RECORD_OPERATIONS when the table does everything), a RecordType
// declared here, and its rows in the lists of registry.cpp that it belongs to.
#ifndef TUNEBANK_RECORD_H
#define TUNEBANK_RECORD_H

#include <cstddef>
#include <cstdint>

#include "field.h"
#include "t_json_value.h"

namespace tunebank {

struct RecordType {
  const Table* pTable = nullptr;  // nullptr: the record has no field table
  size_t size = 0;                // bytes of the record
  int (*pReset)(void* pConfig) = nullptr;                    // nullptr: the table's defaults
  int (*pParse)(TJsonValue_t* pValue, void* pConfig) = nullptr;  // nullptr: the table's parse
  int (*pSerialize)(const void* pConfig, TJsonValue_t* pValue) = nullptr;
  // Releases what the record owns beyond its bytes (close of the database); nullptr: nothing.
  int (*pRelease)(void* pConfig) = nullptr;
};

// A record type described by its table alone.
constexpr RecordType recordOf(const Table& table) {
  return RecordType{&table, table.size};
}

int resetOf(const RecordType& type, void* pConfig);
// 2 (RET_NOT_SUPPORT) for a record without a JSON form.
int parseOf(const RecordType& type, TJsonValue_t* pValue, void* pConfig);
int serializeOf(const RecordType& type, const void* pConfig, TJsonValue_t* pValue);

// One row of a list of records: the registry key and the record's type.
struct Row {
  const char* pKey;
  const RecordType* pType;
};

struct Rows {
  const Row* pRows;
  size_t number;
  const Row* begin() const { return pRows; }
  const Row* end() const { return pRows + number; }
};

// The registration table, in registration order (a key may be registered twice; the first wins).
Rows registrations();
// The records of the binary image, in image order.
Rows imageRecords();
// The records that TDatabase_reset puts back to their defaults, in reset order.
Rows resetRecords();

extern const RecordType kCalibrationRecord;   // "CLB"
extern const RecordType kCModelRecord;        // "C_MODEL"
extern const RecordType kDeviceRecord;        // "DVC"
extern const RecordType kDumpRecord;          // "DUMP"
extern const RecordType kRamRecord;           // "RAM"
extern const RecordType kInputRecord;         // "IPT"
extern const RecordType kMetaDriverRecord;    // "IOControl"
extern const RecordType kMetaRecord;          // "MT"
extern const RecordType kMiscRecord;          // "MISC"
extern const RecordType kOutputRecord;        // "OPT"
extern const RecordType kRegisterRecord;      // "RGT"
extern const RecordType kSensorRecord;        // "SS"
extern const RecordType kSettingRecord;       // "ST"
extern const RecordType kTileRecord;          // "TL"
extern const RecordType kTransmitRecord;      // "TM"
extern const RecordType kAutoWorkModeRecord;  // "AWM"
extern const RecordType k2DNoiseReductionRecord;                // "2DNR_5_2"
extern const RecordType kAuto2DNoiseReductionRecord;            // "A2DNR_5_2"
extern const RecordType kBlackLevelSubtractionRecord;           // "BLS"
extern const RecordType kAutoBlackLevelSubtractionRecord;       // "ABLS"
extern const RecordType kColorCorrectionMatrixRecord;           // "CCM_1_1"
extern const RecordType kAutoColorCorrectionMatrixRecord;       // "ACCM_1_1"
extern const RecordType kColorProcessRecord;                    // "CP_1_0"
extern const RecordType kAutoColorProcessRecord;                // "ACP_1_0"
extern const RecordType kDefectPixelClusterCorrectionRecord;    // "DPCC"
extern const RecordType kAutoDefectPixelClusterCorrectionRecord;  // "ADPCC"
extern const RecordType kDeMosaicRecord;                        // "DMSC_2"
extern const RecordType kAutoDeMosaicRecord;                    // "ADMSC_2"
extern const RecordType kEdgeEnhanceRecord;                     // "EE_2"
extern const RecordType kAutoEdgeEnhanceRecord;                 // "AEE_2"
extern const RecordType kGammaCorrectionRecord;                 // "GC_2"
extern const RecordType kAutoGammaCorrectionRecord;             // "AGC_2"
extern const RecordType kLensShadingCorrectionRecord;           // "LSC_3"
extern const RecordType kAutoLensShadingCorrectionRecord;       // "ALSC_3"
extern const RecordType kWideDynamicRangeRecord;                // "WDR_5_2"
extern const RecordType kAutoWideDynamicRangeRecord;            // "AWDR_5_2"
extern const RecordType kGlobalToneMappingRecord;               // "GTM"
extern const RecordType kAutoGlobalToneMappingRecord;           // "AGTM"
extern const RecordType kHistogramRecord;                       // "HTG"
extern const RecordType kHistogram2Record;                      // "HTG_2"
extern const RecordType kRgbInfraredRadiationRecord;            // "RGBIR_2_1"
extern const RecordType k3AInterfaceRecord;                     // "3AI_2"
extern const RecordType kIspRecord;                             // "ISP"
extern const RecordType kExposureControlRecord;                 // "EC_2"
extern const RecordType kAutoExposureRecord;                    // "AE_4"
extern const RecordType kAutoExposureStatisticsRecord;          // "AES_2"
extern const RecordType kAutoWhiteBalanceRecord;                // "AWB_4"
extern const RecordType kAutoWhiteBalanceCalibDataRecord;       // "AWB_4_CD"
extern const RecordType kGreenEquilibrationRecord;              // "GE"
extern const RecordType kAutoGreenEquilibrationRecord;          // "AGE"
extern const RecordType kWhiteBalanceRecord;                    // "WB_1_1"
extern const RecordType kDigitalGainRecord;                     // "DG"
extern const RecordType kCompandRecord;                         // "CPD_1_1"
extern const RecordType kFocusControlRecord;                    // "FC"

}  // namespace tunebank

#endif
