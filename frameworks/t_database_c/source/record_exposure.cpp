// The exposure records "AE_4", "AES_2" and "EC_2".
#include "t_database_exposure.h"

#include <cstddef>

#include "record.h"
#include "result_codes.h"
#include "subobject.h"

namespace {

using namespace tunebank;
using AutoExposure = TDatabaseAutoExposure_4_t;
using Statistics = TDatabaseAutoExposureStatistics_2_t;
using ExposureControl = TDatabaseExposureControl_2_t;

#define AT(member, offset) (offsetof(AutoExposure, member) == (offset))
static_assert(sizeof(AutoExposure) == 5620);
static_assert(AT(setPoint, 4) && AT(tolerance, 8) && AT(dampOver, 12) && AT(dampUnder, 16) && AT(dampUnderRatio, 20) &&
              AT(dampUnderGain, 24) && AT(dampOverRatio, 28) && AT(dampOverGain, 32) && AT(motionFilter, 36) &&
              AT(motionThr, 40) && AT(targetFilter, 44) && AT(lowlightLinearRepress, 48) && AT(lowlightLinearGain, 80) &&
              AT(lowlightLinearLevel, 112) && AT(lowlightHdrRepress, 116) && AT(lowlightHdrGain, 148) &&
              AT(lowlightHdrLevel, 180) && AT(wdrContrastMin, 184) && AT(wdrContrastMax, 188) &&
              AT(expv2WindowWeight, 192));
static_assert(AT(frameCalEnable, 4288) && AT(expDecomposeCustom, 4289) && AT(performanceOptiMode, 4290) &&
              AT(exLightEnable, 4292) && AT(exLightType, 4293) && AT(expForExlightMax, 4296) && AT(expForExlightMin, 4300) &&
              AT(aeStrategyMode, 4304) && AT(highLightLumathr, 4308) && AT(histRatioSlope, 4312) && AT(maxHistOffset, 4316) &&
              AT(lowLightLumathr, 4320) && AT(lumindexCalib, 4324) && AT(semMode, 4328) && AT(antiFlickerModePeriod, 4330) &&
              AT(antiFlickerModeUserDef, 4332));
static_assert(AT(exposureTime, 4336) && AT(aGain, 4368) && AT(dGain, 4400) && AT(ispGain, 4432) && AT(expTableNum, 4464) &&
              AT(aeFrontGroundType, 4466) && AT(aeFaceWeight, 4468) && AT(aeTouchWeight, 4472) && AT(roiNum, 4476) &&
              AT(roiWeight, 4480) && AT(roiWindow, 4484) && AT(expV3RoiNum, 4984) && AT(expV3RoiWeight, 4988) &&
              AT(expV3RoiWindow, 4992) && AT(expV3RoiWindowWeight, 5492) && AT(meanluma, 5592) && AT(lumaIndex, 5596) &&
              AT(class_, 5600));
#undef AT
static_assert(sizeof(TDatabaseAutoExposureStatistics_2_Statistics_t) == 16388 &&
              offsetof(TDatabaseAutoExposureStatistics_2_Statistics_t, type) == 16384);
static_assert(sizeof(Statistics) == 16400 && offsetof(Statistics, windowSetCustomEnable) == 1 &&
              offsetof(Statistics, inputSelect) == 2 && offsetof(Statistics, rectangle) == 4 &&
              offsetof(Statistics, statistics) == 12);
static_assert(sizeof(TDatabaseExposureControl_2_Gain_t) == 32 && offsetof(TDatabaseExposureControl_2_Gain_t, digital) == 16);
static_assert(sizeof(ExposureControl) == 76 && offsetof(ExposureControl, integrationTime) == 32 &&
              offsetof(ExposureControl, totalGain) == 48 && offsetof(ExposureControl, isStatistics) == 52 &&
              offsetof(ExposureControl, class_) == 53 && offsetof(ExposureControl, isParse) == 73);

#define AE(member) TB_FIELD(AutoExposure, member, #member)
constexpr Field kAutoExposureFields[] = {
    AE(enable),
    AE(setPoint),
    AE(tolerance),
    AE(dampOver),
    AE(dampUnder),
    AE(dampUnderRatio),
    AE(dampUnderGain),
    AE(dampOverRatio),
    AE(dampOverGain),
    AE(motionFilter),
    AE(motionThr),
    AE(targetFilter),
    AE(lowlightLinearRepress),
    AE(lowlightLinearGain),
    AE(lowlightLinearLevel),
    AE(lowlightHdrRepress),
    AE(lowlightHdrGain),
    AE(lowlightHdrLevel),
    AE(wdrContrastMin),
    AE(wdrContrastMax),
    AE(expv2WindowWeight),
    AE(frameCalEnable),
    AE(expDecomposeCustom),
    AE(performanceOptiMode),
    AE(exLightEnable),
    AE(exLightType),
    AE(expForExlightMax),
    AE(expForExlightMin),
    AE(aeStrategyMode),
    AE(highLightLumathr),
    AE(histRatioSlope),
    AE(maxHistOffset),
    AE(lowLightLumathr),
    AE(lumindexCalib),
    AE(semMode),
    AE(antiFlickerModePeriod),
    AE(antiFlickerModeUserDef),
    AE(exposureTime),
    AE(aGain),
    AE(dGain),
    AE(ispGain),
    AE(expTableNum),
    AE(aeFrontGroundType),
    AE(aeFaceWeight),
    AE(aeTouchWeight),
    AE(roiNum),
    AE(roiWeight),
    AE(roiWindow),
    AE(expV3RoiNum),
    AE(expV3RoiWeight),
    AE(expV3RoiWindow),
    AE(expV3RoiWindowWeight),
    // The controller's last result, stored by the bridge, and the simulator's class name.
    TB_RUNTIME(AutoExposure, meanluma),
    TB_RUNTIME(AutoExposure, lumaIndex),
    TB_RUNTIME(AutoExposure, class_),
};
#undef AE
constexpr Table kAutoExposureTable = table<AutoExposure>(kAutoExposureFields);

// The members of the statistics operation; the record's own JSON form leaves them out.
constexpr Field kStoredStatisticsFields[] = {
    TB_FIELD(TDatabaseAutoExposureStatistics_2_Statistics_t, data, "data"),
    TB_FIELD(TDatabaseAutoExposureStatistics_2_Statistics_t, type, "type"),
};
constexpr Table kStoredStatisticsTable = table<TDatabaseAutoExposureStatistics_2_Statistics_t>(kStoredStatisticsFields);

constexpr Field kStatisticsFields[] = {
    TB_FIELD(Statistics, enable, "enable"),
    TB_FIELD(Statistics, windowSetCustomEnable, "windowSetCustomEnable"),
    TB_FIELD(Statistics, inputSelect, "inputSelect"),
    TB_FIELD(Statistics, rectangle, "rectangle").of(kRectangleTable),
    TB_RUNTIME(Statistics, statistics).of(kStoredStatisticsTable),
};
constexpr Table kStatisticsTable = table<Statistics>(kStatisticsFields);

constexpr Field kGainFields[] = {
    TB_FIELD(TDatabaseExposureControl_2_Gain_t, analog, "analog").init(1.0f),
    TB_FIELD(TDatabaseExposureControl_2_Gain_t, digital, "digital").init(1.0f),
};
constexpr Table kGainTable = table<TDatabaseExposureControl_2_Gain_t>(kGainFields);

constexpr Field kExposureControlFields[] = {
    TB_FIELD(ExposureControl, gain, "gain").of(kGainTable),
    TB_FIELD(ExposureControl, integrationTime, "integrationTime").init(100000.0f),
    TB_RUNTIME(ExposureControl, totalGain),
    TB_RUNTIME(ExposureControl, isStatistics),
    TB_RUNTIME(ExposureControl, class_),
    TB_RUNTIME(ExposureControl, isParse),
};
constexpr Table kExposureControlTable = table<ExposureControl>(kExposureControlFields);

// Every parse marks the record as read from a document, whatever the document holds.
int exposureControlParse(TJsonValue_t* pValue, void* pConfig) {
  if (pValue == nullptr || pConfig == nullptr) return RET_INVALID_PARM;
  static_cast<ExposureControl*>(pConfig)->isParse = true;
  return parseRecord(kExposureControlTable, pValue, pConfig);
}

}  // namespace

namespace tunebank {
const RecordType kAutoExposureRecord = recordOf<TDatabaseAutoExposure_4_t>(kAutoExposureTable);
const RecordType kAutoExposureStatisticsRecord = recordOf<TDatabaseAutoExposureStatistics_2_t>(kStatisticsTable);
const RecordType kExposureControlRecord = {kKeyOf<TDatabaseExposureControl_2_t>, &kExposureControlTable, kExposureControlTable.size, nullptr, exposureControlParse};
}  // namespace tunebank

TUNEBANK_RECORD_OPERATIONS(TDatabaseAutoExposure_4, kAutoExposureTable)
TUNEBANK_RECORD_OPERATIONS(TDatabaseAutoExposureStatistics_2, kStatisticsTable)

int TDatabaseAutoExposureStatistics_2_statistics(TDatabaseAutoExposureStatistics_2_t* pConfig, TJsonValue_t* pValue) {
  if (pConfig == nullptr) return RET_INVALID_PARM;
  return serializeRecord(kStoredStatisticsTable, &pConfig->statistics, pValue);
}

int TDatabaseExposureControl_2_reset(TDatabaseExposureControl_2_t* pConfig) {
  return resetRecord(kExposureControlTable, pConfig);
}

int TDatabaseExposureControl_2_parse(TJsonValue_t* pValue, TDatabaseExposureControl_2_t* pConfig) {
  return exposureControlParse(pValue, pConfig);
}

int TDatabaseExposureControl_2_serialize(TDatabaseExposureControl_2_t* pConfig, TJsonValue_t* pValue) {
  return serializeRecord(kExposureControlTable, pConfig, pValue);
}
