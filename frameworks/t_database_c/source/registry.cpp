// The lists of records: the registration table, the binary image and the reset of all records.
// Each list keeps the order its format or walk needs; a record joins a list with one row.
#include <iterator>

#include "record.h"
#include "result_codes.h"

namespace tunebank {
namespace {

// Registration order; the first registration of a key is the one every query finds.
constexpr const RecordType* kRegistrations[] = {
    &kCalibrationRecord,
    &k2DNoiseReductionRecord,
    &kAuto2DNoiseReductionRecord,
    &k3AInterfaceRecord,
    &kBlackLevelSubtractionRecord,
    &kAutoBlackLevelSubtractionRecord,
    &kCModelRecord,
    &kColorCorrectionMatrixRecord,
    &kAutoColorCorrectionMatrixRecord,
    &kColorProcessRecord,
    &kAutoColorProcessRecord,
    &kCompandRecord,
    &kDefectPixelClusterCorrectionRecord,
    &kAutoDefectPixelClusterCorrectionRecord,
    &kDeMosaicRecord,
    &kAutoDeMosaicRecord,
    &kDeviceRecord,
    &kDigitalGainRecord,
    &kDumpRecord,
    &kEdgeEnhanceRecord,
    &kAutoEdgeEnhanceRecord,
    &kExposureControlRecord,
    &kAutoExposureRecord,
    &kAutoExposureStatisticsRecord,
    &kRamRecord,
    &kFocusControlRecord,
    &kGammaCorrectionRecord,
    &kAutoGammaCorrectionRecord,
    &kGlobalToneMappingRecord,
    &kAutoGlobalToneMappingRecord,
    &kGreenEquilibrationRecord,
    &kAutoGreenEquilibrationRecord,
    &kHistogramRecord,
    &kHistogram2Record,
    // Registered a second time: records of their own that no query reaches.
    &kHistogramRecord,
    &kHistogram2Record,
    &kInputRecord,
    &kIspRecord,
    &kLensShadingCorrectionRecord,
    &kAutoLensShadingCorrectionRecord,
    &kMetaDriverRecord,
    &kMetaRecord,
    &kMiscRecord,
    // Registered a second time: a record of its own that no query reaches.
    &kMetaDriverRecord,
    &kOutputRecord,
    &kRegisterRecord,
    &kRgbInfraredRadiationRecord,
    &kSensorRecord,
    &kSettingRecord,
    &kTileRecord,
    &kTransmitRecord,
    &kWhiteBalanceRecord,
    &kAutoWorkModeRecord,
    &kAutoWhiteBalanceRecord,
    &kAutoWhiteBalanceCalibDataRecord,
    &kWideDynamicRangeRecord,
    &kAutoWideDynamicRangeRecord,
};

// The image is these records' bytes one after the other, in this order, without gaps.
constexpr const RecordType* kImage[] = {
    &kCalibrationRecord,
    &k2DNoiseReductionRecord,
    &kAuto2DNoiseReductionRecord,
    &kBlackLevelSubtractionRecord,
    &kAutoBlackLevelSubtractionRecord,
    &kCModelRecord,
    &kColorCorrectionMatrixRecord,
    &kAutoColorCorrectionMatrixRecord,
    &kColorProcessRecord,
    &kAutoColorProcessRecord,
    &kCompandRecord,
    &kDefectPixelClusterCorrectionRecord,
    &kAutoDefectPixelClusterCorrectionRecord,
    &kDeMosaicRecord,
    &kAutoDeMosaicRecord,
    &kDigitalGainRecord,
    &kEdgeEnhanceRecord,
    &kAutoEdgeEnhanceRecord,
    &kExposureControlRecord,
    &kAutoExposureRecord,
    &kAutoExposureStatisticsRecord,
    &kFocusControlRecord,
    &kGammaCorrectionRecord,
    &kAutoGammaCorrectionRecord,
    &kGlobalToneMappingRecord,
    &kAutoGlobalToneMappingRecord,
    &kGreenEquilibrationRecord,
    &kHistogramRecord,
    &kHistogram2Record,
    &kLensShadingCorrectionRecord,
    &kAutoLensShadingCorrectionRecord,
    &kRgbInfraredRadiationRecord,
    &kTileRecord,
    &kWhiteBalanceRecord,
    &kAutoWhiteBalanceRecord,
    &kWideDynamicRangeRecord,
    &kAutoWideDynamicRangeRecord,
    &kAutoWorkModeRecord,
    &kDeviceRecord,
    &kInputRecord,
    &kMiscRecord,
    &kOutputRecord,
    &kSensorRecord,
    &kTransmitRecord,
};

constexpr const RecordType* kReset[] = {
    &k2DNoiseReductionRecord,
    &kAuto2DNoiseReductionRecord,
    &kAutoBlackLevelSubtractionRecord,
    &kAutoColorProcessRecord,
    &kAutoDeMosaicRecord,
    &kAutoEdgeEnhanceRecord,
    &kAutoDefectPixelClusterCorrectionRecord,
    &kAutoExposureRecord,
    &kAutoExposureStatisticsRecord,
    &kAutoGammaCorrectionRecord,
    &kAutoGreenEquilibrationRecord,
    &kAutoGlobalToneMappingRecord,
    &kAutoLensShadingCorrectionRecord,
    &kAutoWhiteBalanceRecord,
    &kAutoWhiteBalanceCalibDataRecord,
    &kAutoWideDynamicRangeRecord,
    &kBlackLevelSubtractionRecord,
    &kColorCorrectionMatrixRecord,
    &kColorProcessRecord,
    &kCompandRecord,
    &kDefectPixelClusterCorrectionRecord,
    &kDeMosaicRecord,
    &kDeviceRecord,
    &kDigitalGainRecord,
    &kEdgeEnhanceRecord,
    &kGammaCorrectionRecord,
    &kGlobalToneMappingRecord,
    &kGreenEquilibrationRecord,
    &kLensShadingCorrectionRecord,
    &kMiscRecord,
    &kRgbInfraredRadiationRecord,
    &kSensorRecord,
    &kTransmitRecord,
    &kWhiteBalanceRecord,
    &kWideDynamicRangeRecord,
};

}  // namespace

Rows registrations() {
  return kRegistrations;
}

Rows imageRecords() {
  return kImage;
}

Rows resetRecords() {
  return kReset;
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
