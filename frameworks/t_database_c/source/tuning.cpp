// The "tuning" object: one fixed, ordered table of member keys mapped onto the records.
#include "t_database_tuning.h"

#include "record.h"
#include "result_codes.h"
#include "t_common_tracer.h"

namespace {

using namespace tunebank;

struct TuningRow {
  const char* pMember;  // the member of the "tuning" object
  const char* pRecord;  // the registry key it is read into
  const RecordType* pType;
  bool isWritten;
};

constexpr bool kWritten = true;
constexpr bool kReadOnly = false;

// Table order is the order in which records are filled and members are written. The alternative
// names of the colour processing records are read after their own, so they win.
constexpr TuningRow kTuning[] = {
    {"2DNR_5_2", "2DNR_5_2", &k2DNoiseReductionRecord, kWritten},
    {"A2DNR_5_2", "A2DNR_5_2", &kAuto2DNoiseReductionRecord, kWritten},
    {"BLS", "BLS", &kBlackLevelSubtractionRecord, kWritten},
    {"ABLS", "ABLS", &kAutoBlackLevelSubtractionRecord, kWritten},
    {"CCM_1_1", "CCM_1_1", &kColorCorrectionMatrixRecord, kWritten},
    {"ACCM_1_1", "ACCM_1_1", &kAutoColorCorrectionMatrixRecord, kWritten},
    {"CP_1_0", "CP_1_0", &kColorProcessRecord, kWritten},
    {"CP_1_2", "CP_1_0", &kColorProcessRecord, kReadOnly},
    {"ACP_1_0", "ACP_1_0", &kAutoColorProcessRecord, kWritten},
    {"ACP_1_2", "ACP_1_0", &kAutoColorProcessRecord, kReadOnly},
    {"CPD_1_1", "CPD_1_1", &kCompandRecord, kWritten},
    {"DPCC", "DPCC", &kDefectPixelClusterCorrectionRecord, kWritten},
    {"ADPCC", "ADPCC", &kAutoDefectPixelClusterCorrectionRecord, kWritten},
    {"DMSC_2", "DMSC_2", &kDeMosaicRecord, kWritten},
    {"ADMSC_2", "ADMSC_2", &kAutoDeMosaicRecord, kWritten},
    {"DG", "DG", &kDigitalGainRecord, kWritten},
    {"EE_2", "EE_2", &kEdgeEnhanceRecord, kWritten},
    {"AEE_2", "AEE_2", &kAutoEdgeEnhanceRecord, kWritten},
    {"EC_2", "EC_2", &kExposureControlRecord, kWritten},
    {"AE_4", "AE_4", &kAutoExposureRecord, kWritten},
    {"AES_2", "AES_2", &kAutoExposureStatisticsRecord, kWritten},
    {"FC", "FC", &kFocusControlRecord, kWritten},
    {"GC_2", "GC_2", &kGammaCorrectionRecord, kWritten},
    {"AGC_2", "AGC_2", &kAutoGammaCorrectionRecord, kWritten},
    {"GTM", "GTM", &kGlobalToneMappingRecord, kWritten},
    {"AGTM", "AGTM", &kAutoGlobalToneMappingRecord, kWritten},
    {"GE", "GE", &kGreenEquilibrationRecord, kWritten},
    {"AGE", "AGE", &kAutoGreenEquilibrationRecord, kWritten},
    {"HTG", "HTG", &kHistogramRecord, kWritten},
    {"HTG_2", "HTG_2", &kHistogram2Record, kWritten},
    {"LSC_3", "LSC_3", &kLensShadingCorrectionRecord, kWritten},
    {"ALSC_3", "ALSC_3", &kAutoLensShadingCorrectionRecord, kWritten},
    {"IOControl", "IOControl", &kMetaDriverRecord, kReadOnly},
    {"RGBIR_2_1", "RGBIR_2_1", &kRgbInfraredRadiationRecord, kWritten},
    {"TL", "TL", &kTileRecord, kWritten},
    {"WB_1_1", "WB_1_1", &kWhiteBalanceRecord, kWritten},
    {"AWB_4", "AWB_4", &kAutoWhiteBalanceRecord, kWritten},
    {"WDR_5_2", "WDR_5_2", &kWideDynamicRangeRecord, kWritten},
    {"AWDR_5_2", "AWDR_5_2", &kAutoWideDynamicRangeRecord, kWritten},
    {"AWM", "AWM", &kAutoWorkModeRecord, kWritten},
    {"DUMP", "DUMP", &kDumpRecord, kWritten},
    {"MISC", "MISC", &kMiscRecord, kWritten},
    {"C_MODEL", "C_MODEL", &kCModelRecord, kWritten},
    {"DVC", "DVC", &kDeviceRecord, kWritten},
    {"IPT", "IPT", &kInputRecord, kWritten},
    {"OPT", "OPT", &kOutputRecord, kWritten},
    {"SS", "SS", &kSensorRecord, kWritten},
    {"TM", "TM", &kTransmitRecord, kWritten},
};

void* queried(TDatabaseHandle_t handle, const char* pKey, int* pResult) {
  void* pRecord = nullptr;
  *pResult = TDatabase_query(handle, pKey, &pRecord);
  return pRecord;
}

}  // namespace

int TDatabaseTuning_parse(TDatabaseHandle_t handle, TJsonValue_t* pValue) {
  if (handle == 0 || pValue == nullptr) {
    return RET_INVALID_PARM;
  }
  for (const TuningRow& row : kTuning) {
    // Looked up without adding: the loaded document stays as it was.
    TJsonValue_t* pMember = TJsonValue_member2(pValue, row.pMember);
    if (TJsonValue_isEmpty(pMember)) continue;
    int result = RET_SUCCESS;
    void* pRecord = queried(handle, row.pRecord, &result);
    if (result == RET_SUCCESS) result = parseOf(*row.pType, pMember, pRecord);
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  return RET_SUCCESS;
}

int TDatabaseTuning_serialize(TDatabaseHandle_t handle, TJsonValue_t* pValue) {
  if (handle == 0 || pValue == nullptr) {
    return RET_INVALID_PARM;
  }
  TJsonValue_t* pTuning = TJsonValue_member(pValue, "tuning");
  for (const TuningRow& row : kTuning) {
    if (!row.isWritten) continue;
    int result = RET_SUCCESS;
    void* pRecord = queried(handle, row.pRecord, &result);
    if (result == RET_SUCCESS) result = serializeOf(*row.pType, pRecord, TJsonValue_member(pTuning, row.pMember));
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  return RET_SUCCESS;
}
