// The lists of records: the registration table, the binary image and the reset of all records.
// Each list keeps the order its format or walk needs; a record joins a list with one row.
#include <iterator>

#include "record.h"
#include "result_codes.h"

namespace tunebank {
namespace {

// Registration order; the first registration of a key is the one every query finds.
constexpr Row kRegistrations[] = {
    {"CLB", &kCalibrationRecord},
    {"2DNR_5_2", &k2DNoiseReductionRecord},
    {"A2DNR_5_2", &kAuto2DNoiseReductionRecord},
    {"3AI_2", &k3AInterfaceRecord},
    {"BLS", &kBlackLevelSubtractionRecord},
    {"ABLS", &kAutoBlackLevelSubtractionRecord},
    {"C_MODEL", &kCModelRecord},
    {"CCM_1_1", &kColorCorrectionMatrixRecord},
    {"ACCM_1_1", &kAutoColorCorrectionMatrixRecord},
    {"CP_1_0", &kColorProcessRecord},
    {"ACP_1_0", &kAutoColorProcessRecord},
    {"CPD_1_1", &kCompandRecord},
    {"DPCC", &kDefectPixelClusterCorrectionRecord},
    {"ADPCC", &kAutoDefectPixelClusterCorrectionRecord},
    {"DMSC_2", &kDeMosaicRecord},
    {"ADMSC_2", &kAutoDeMosaicRecord},
    {"DVC", &kDeviceRecord},
    {"DG", &kDigitalGainRecord},
    {"DUMP", &kDumpRecord},
    {"EE_2", &kEdgeEnhanceRecord},
    {"AEE_2", &kAutoEdgeEnhanceRecord},
    {"EC_2", &kExposureControlRecord},
    {"AE_4", &kAutoExposureRecord},
    {"AES_2", &kAutoExposureStatisticsRecord},
    {"RAM", &kRamRecord},
    {"FC", &kFocusControlRecord},
    {"GC_2", &kGammaCorrectionRecord},
    {"AGC_2", &kAutoGammaCorrectionRecord},
    {"GTM", &kGlobalToneMappingRecord},
    {"AGTM", &kAutoGlobalToneMappingRecord},
    {"GE", &kGreenEquilibrationRecord},
    {"AGE", &kAutoGreenEquilibrationRecord},
    {"HTG", &kHistogramRecord},
    {"HTG_2", &kHistogram2Record},
    // Registered a second time: records of their own that no query reaches.
    {"HTG", &kHistogramRecord},
    {"HTG_2", &kHistogram2Record},
    {"IPT", &kInputRecord},
    {"ISP", &kIspRecord},
    {"LSC_3", &kLensShadingCorrectionRecord},
    {"ALSC_3", &kAutoLensShadingCorrectionRecord},
    {"IOControl", &kMetaDriverRecord},
    {"MT", &kMetaRecord},
    {"MISC", &kMiscRecord},
    // Registered a second time: a record of its own that no query reaches.
    {"IOControl", &kMetaDriverRecord},
    {"OPT", &kOutputRecord},
    {"RGT", &kRegisterRecord},
    {"RGBIR_2_1", &kRgbInfraredRadiationRecord},
    {"SS", &kSensorRecord},
    {"ST", &kSettingRecord},
    {"TL", &kTileRecord},
    {"TM", &kTransmitRecord},
    {"WB_1_1", &kWhiteBalanceRecord},
    {"AWM", &kAutoWorkModeRecord},
    {"AWB_4", &kAutoWhiteBalanceRecord},
    {"AWB_4_CD", &kAutoWhiteBalanceCalibDataRecord},
    {"WDR_5_2", &kWideDynamicRangeRecord},
    {"AWDR_5_2", &kAutoWideDynamicRangeRecord},
};

// The image is these records' bytes one after the other, in this order, without gaps.
constexpr Row kImage[] = {
    {"CLB", &kCalibrationRecord},
    {"2DNR_5_2", &k2DNoiseReductionRecord},
    {"A2DNR_5_2", &kAuto2DNoiseReductionRecord},
    {"BLS", &kBlackLevelSubtractionRecord},
    {"ABLS", &kAutoBlackLevelSubtractionRecord},
    {"C_MODEL", &kCModelRecord},
    {"CCM_1_1", &kColorCorrectionMatrixRecord},
    {"ACCM_1_1", &kAutoColorCorrectionMatrixRecord},
    {"CP_1_0", &kColorProcessRecord},
    {"ACP_1_0", &kAutoColorProcessRecord},
    {"CPD_1_1", &kCompandRecord},
    {"DPCC", &kDefectPixelClusterCorrectionRecord},
    {"ADPCC", &kAutoDefectPixelClusterCorrectionRecord},
    {"DMSC_2", &kDeMosaicRecord},
    {"ADMSC_2", &kAutoDeMosaicRecord},
    {"DG", &kDigitalGainRecord},
    {"EE_2", &kEdgeEnhanceRecord},
    {"AEE_2", &kAutoEdgeEnhanceRecord},
    {"EC_2", &kExposureControlRecord},
    {"AE_4", &kAutoExposureRecord},
    {"AES_2", &kAutoExposureStatisticsRecord},
    {"FC", &kFocusControlRecord},
    {"GC_2", &kGammaCorrectionRecord},
    {"AGC_2", &kAutoGammaCorrectionRecord},
    {"GTM", &kGlobalToneMappingRecord},
    {"AGTM", &kAutoGlobalToneMappingRecord},
    {"GE", &kGreenEquilibrationRecord},
    {"HTG", &kHistogramRecord},
    {"HTG_2", &kHistogram2Record},
    {"LSC_3", &kLensShadingCorrectionRecord},
    {"ALSC_3", &kAutoLensShadingCorrectionRecord},
    {"RGBIR_2_1", &kRgbInfraredRadiationRecord},
    {"TL", &kTileRecord},
    {"WB_1_1", &kWhiteBalanceRecord},
    {"AWB_4", &kAutoWhiteBalanceRecord},
    {"WDR_5_2", &kWideDynamicRangeRecord},
    {"AWDR_5_2", &kAutoWideDynamicRangeRecord},
    {"AWM", &kAutoWorkModeRecord},
    {"DVC", &kDeviceRecord},
    {"IPT", &kInputRecord},
    {"MISC", &kMiscRecord},
    {"OPT", &kOutputRecord},
    {"SS", &kSensorRecord},
    {"TM", &kTransmitRecord},
};

constexpr Row kReset[] = {
    {"2DNR_5_2", &k2DNoiseReductionRecord},
    {"A2DNR_5_2", &kAuto2DNoiseReductionRecord},
    {"ABLS", &kAutoBlackLevelSubtractionRecord},
    {"ACP_1_0", &kAutoColorProcessRecord},
    {"ADMSC_2", &kAutoDeMosaicRecord},
    {"AEE_2", &kAutoEdgeEnhanceRecord},
    {"ADPCC", &kAutoDefectPixelClusterCorrectionRecord},
    {"AE_4", &kAutoExposureRecord},
    {"AES_2", &kAutoExposureStatisticsRecord},
    {"AGC_2", &kAutoGammaCorrectionRecord},
    {"AGE", &kAutoGreenEquilibrationRecord},
    {"AGTM", &kAutoGlobalToneMappingRecord},
    {"ALSC_3", &kAutoLensShadingCorrectionRecord},
    {"AWB_4", &kAutoWhiteBalanceRecord},
    {"AWB_4_CD", &kAutoWhiteBalanceCalibDataRecord},
    {"AWDR_5_2", &kAutoWideDynamicRangeRecord},
    {"BLS", &kBlackLevelSubtractionRecord},
    {"CCM_1_1", &kColorCorrectionMatrixRecord},
    {"CP_1_0", &kColorProcessRecord},
    {"CPD_1_1", &kCompandRecord},
    {"DPCC", &kDefectPixelClusterCorrectionRecord},
    {"DMSC_2", &kDeMosaicRecord},
    {"DVC", &kDeviceRecord},
    {"DG", &kDigitalGainRecord},
    {"EE_2", &kEdgeEnhanceRecord},
    {"GC_2", &kGammaCorrectionRecord},
    {"GTM", &kGlobalToneMappingRecord},
    {"GE", &kGreenEquilibrationRecord},
    {"LSC_3", &kLensShadingCorrectionRecord},
    {"MISC", &kMiscRecord},
    {"RGBIR_2_1", &kRgbInfraredRadiationRecord},
    {"SS", &kSensorRecord},
    {"TM", &kTransmitRecord},
    {"WB_1_1", &kWhiteBalanceRecord},
    {"WDR_5_2", &kWideDynamicRangeRecord},
};

}  // namespace

Rows registrations() {
  return {kRegistrations, std::size(kRegistrations)};
}

Rows imageRecords() {
  return {kImage, std::size(kImage)};
}

Rows resetRecords() {
  return {kReset, std::size(kReset)};
}

int resetOf(const RecordType& type, void* pConfig) {
  if (type.pReset != nullptr) return type.pReset(pConfig);
  return resetRecord(*type.pTable, pConfig);
}

int parseOf(const RecordType& type, TJsonValue_t* pValue, void* pConfig) {
  if (type.pParse != nullptr) return type.pParse(pValue, pConfig);
  return type.pTable != nullptr ? parseRecord(*type.pTable, pValue, pConfig) : RET_NOT_SUPPORT;
}

int serializeOf(const RecordType& type, const void* pConfig, TJsonValue_t* pValue) {
  if (type.pSerialize != nullptr) return type.pSerialize(pConfig, pValue);
  return type.pTable != nullptr ? serializeRecord(*type.pTable, pConfig, pValue) : RET_NOT_SUPPORT;
}

}  // namespace tunebank
