// The frame metadata "MT" and meta-driver "IOControl" records.
#include "t_database_meta.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "record.h"
#include "record_meta_driver.h"
#include "result_codes.h"
#include "subobject.h"
#include "t_common_tracer.h"

namespace {

using namespace tunebank;

static_assert(sizeof(TDatabaseIntegerRange_t) == 12 && sizeof(TDatabaseFloatRange_t) == 12);
static_assert(sizeof(TDatabaseRawChannelFloat_t) == 16);
static_assert(sizeof(TDatabaseMetaCcmStatus_t) == 52 && offsetof(TDatabaseMetaCcmStatus_t, ccmMatrix) == 4 &&
              offsetof(TDatabaseMetaCcmStatus_t, ccmOffset) == 40);
static_assert(sizeof(TDatabaseMetaCctStatus_t) == 24 && offsetof(TDatabaseMetaCctStatus_t, cctWeight) == 20);
static_assert(sizeof(TDatabaseMetaMeanLuma_t) == 704 && offsetof(TDatabaseMetaMeanLuma_t, meanRoiWin) == 2 &&
              offsetof(TDatabaseMetaMeanLuma_t, redChannelMean) == 204 && offsetof(TDatabaseMetaMeanLuma_t, grChannelMean) == 304 &&
              offsetof(TDatabaseMetaMeanLuma_t, gbChannelMean) == 404 &&
              offsetof(TDatabaseMetaMeanLuma_t, blueChannelMean) == 504 && offsetof(TDatabaseMetaMeanLuma_t, totalMean) == 604);
static_assert(sizeof(TDatabaseMeta_t) == 3504 && offsetof(TDatabaseMeta_t, modeAwb) == 4 && offsetof(TDatabaseMeta_t, modeAe) == 5 &&
              offsetof(TDatabaseMeta_t, maxExposureTime) == 8 && offsetof(TDatabaseMeta_t, chipId) == 12 &&
              offsetof(TDatabaseMeta_t, frameCount) == 16 && offsetof(TDatabaseMeta_t, apertureSize) == 24 &&
              offsetof(TDatabaseMeta_t, isoStrength) == 28 && offsetof(TDatabaseMeta_t, junctionTemperature) == 32 &&
              offsetof(TDatabaseMeta_t, blackLevelPedestal) == 36 && offsetof(TDatabaseMeta_t, exposureNum) == 40 &&
              offsetof(TDatabaseMeta_t, integrationTime) == 44 && offsetof(TDatabaseMeta_t, integrationTimeRange) == 60 &&
              offsetof(TDatabaseMeta_t, sensorAnalogGain) == 108 && offsetof(TDatabaseMeta_t, sensorAnalogGainRange) == 124 &&
              offsetof(TDatabaseMeta_t, sensorDigitalGain) == 172 && offsetof(TDatabaseMeta_t, sensorDigitalGainRange) == 188 &&
              offsetof(TDatabaseMeta_t, wbGain) == 236 && offsetof(TDatabaseMeta_t, dualConvGain) == 300 &&
              offsetof(TDatabaseMeta_t, ispDgain) == 316 && offsetof(TDatabaseMeta_t, ispWbGain) == 332 &&
              offsetof(TDatabaseMeta_t, luxIndex) == 348 && offsetof(TDatabaseMeta_t, totalGain) == 352 &&
              offsetof(TDatabaseMeta_t, edrValue) == 356 && offsetof(TDatabaseMeta_t, ccmConfig) == 360 &&
              offsetof(TDatabaseMeta_t, cctConfig) == 412 && offsetof(TDatabaseMeta_t, meanLuma) == 652 &&
              offsetof(TDatabaseMeta_t, bitWidth) == 3468 && offsetof(TDatabaseMeta_t, width) == 3472 &&
              offsetof(TDatabaseMeta_t, height) == 3476 && offsetof(TDatabaseMeta_t, bayerPattern) == 3480 &&
              offsetof(TDatabaseMeta_t, sensorMode) == 3481 && offsetof(TDatabaseMeta_t, tableIndex) == 3488 &&
              offsetof(TDatabaseMeta_t, tableNumber) == 3496);
static_assert(sizeof(TDatabaseMetaDriverInput_t) == 2844 && offsetof(TDatabaseMetaDriverInput_t, bit) == 10 &&
              offsetof(TDatabaseMetaDriverInput_t, crop) == 12 && offsetof(TDatabaseMetaDriverInput_t, frames) == 20 &&
              offsetof(TDatabaseMetaDriverInput_t, height) == 22 && offsetof(TDatabaseMetaDriverInput_t, path) == 24 &&
              offsetof(TDatabaseMetaDriverInput_t, metadataInfo) == 2584 &&
              offsetof(TDatabaseMetaDriverInput_t, startFrame) == 2840 && offsetof(TDatabaseMetaDriverInput_t, width) == 2842);
static_assert(sizeof(TDatabaseMetaDriverOutput_t) == 1294 && offsetof(TDatabaseMetaDriverOutput_t, height) == 2 &&
              offsetof(TDatabaseMetaDriverOutput_t, jpgFile) == 4 && offsetof(TDatabaseMetaDriverOutput_t, path) == 260 &&
              offsetof(TDatabaseMetaDriverOutput_t, videoFile) == 516 && offsetof(TDatabaseMetaDriverOutput_t, width) == 772 &&
              offsetof(TDatabaseMetaDriverOutput_t, yuvFile) == 774 && offsetof(TDatabaseMetaDriverOutput_t, format) == 1030 &&
              offsetof(TDatabaseMetaDriverOutput_t, dataBits) == 1286 && offsetof(TDatabaseMetaDriverOutput_t, yuvOrder) == 1288 &&
              offsetof(TDatabaseMetaDriverOutput_t, alpha) == 1290 && offsetof(TDatabaseMetaDriverOutput_t, dumpStatistic) == 1292);
static_assert(sizeof(TDatabaseMetaDriver_t) == 4144 && offsetof(TDatabaseMetaDriver_t, id) == 2 &&
              offsetof(TDatabaseMetaDriver_t, input) == 4 && offsetof(TDatabaseMetaDriver_t, nrReloc) == 2848 &&
              offsetof(TDatabaseMetaDriver_t, output) == 2850);

constexpr Field kIntegerRangeFields[] = {
    TB_FIELD(TDatabaseIntegerRange_t, max, "max"),
    TB_FIELD(TDatabaseIntegerRange_t, min, "min"),
    TB_FIELD(TDatabaseIntegerRange_t, step, "step"),
};
constexpr Table kIntegerRangeTable = table<TDatabaseIntegerRange_t>(kIntegerRangeFields);

constexpr Field kFloatRangeFields[] = {
    TB_FIELD(TDatabaseFloatRange_t, max, "max"),
    TB_FIELD(TDatabaseFloatRange_t, min, "min"),
    TB_FIELD(TDatabaseFloatRange_t, step, "step"),
};
constexpr Table kFloatRangeTable = table<TDatabaseFloatRange_t>(kFloatRangeFields);

constexpr Field kChannelFields[] = {
    TB_FIELD(TDatabaseRawChannelFloat_t, redChannel, "redChannel"),
    TB_FIELD(TDatabaseRawChannelFloat_t, grChannel, "grChannel"),
    TB_FIELD(TDatabaseRawChannelFloat_t, gbChannel, "gbChannel"),
    TB_FIELD(TDatabaseRawChannelFloat_t, blueChannel, "blueChannel"),
};
constexpr Table kChannelTable = table<TDatabaseRawChannelFloat_t>(kChannelFields);

constexpr Field kCcmFields[] = {
    TB_FIELD(TDatabaseMetaCcmStatus_t, enable, "enable"),
    TB_FIELD(TDatabaseMetaCcmStatus_t, ccmMatrix, "ccmMatrix"),
    TB_FIELD(TDatabaseMetaCcmStatus_t, ccmOffset, "ccmOffset"),
};
constexpr Table kCcmTable = table<TDatabaseMetaCcmStatus_t>(kCcmFields);

constexpr Field kCctFields[] = {
    TB_FIELD(TDatabaseMetaCctStatus_t, cctName, "cctName"),
    TB_FIELD(TDatabaseMetaCctStatus_t, cctWeight, "cctWeight"),
};
constexpr Table kCctTable = table<TDatabaseMetaCctStatus_t>(kCctFields);

constexpr Field kMeanLumaFields[] = {
    TB_FIELD(TDatabaseMetaMeanLuma_t, meanWinNum, "meanWinNum"),
    TB_FIELD(TDatabaseMetaMeanLuma_t, meanRoiWin, "meanRoiWin").of(kRectangleTable),
    TB_FIELD(TDatabaseMetaMeanLuma_t, redChannelMean, "redChannelMean"),
    TB_FIELD(TDatabaseMetaMeanLuma_t, grChannelMean, "grChannelMean"),
    TB_FIELD(TDatabaseMetaMeanLuma_t, gbChannelMean, "gbChannelMean"),
    TB_FIELD(TDatabaseMetaMeanLuma_t, blueChannelMean, "blueChannelMean"),
    TB_FIELD(TDatabaseMetaMeanLuma_t, totalMean, "totalMean"),
};
constexpr Table kMeanLumaTable = table<TDatabaseMetaMeanLuma_t>(kMeanLumaFields);

// In the order they are written; the sensor format (bitWidth to sensorMode) is written only.
constexpr Field kMetaFields[] = {
    TB_FIELD(TDatabaseMeta_t, bufChainId, "bufChainId"),
    TB_RUNTIME(TDatabaseMeta_t, modeAwb),
    TB_RUNTIME(TDatabaseMeta_t, modeAe),
    TB_RUNTIME(TDatabaseMeta_t, maxExposureTime),
    TB_FIELD(TDatabaseMeta_t, chipId, "chipId"),
    TB_FIELD(TDatabaseMeta_t, frameCount, "frameCount"),
    TB_FIELD(TDatabaseMeta_t, apertureSize, "apertureSize"),
    TB_FIELD(TDatabaseMeta_t, isoStrength, "isoStrength"),
    TB_FIELD(TDatabaseMeta_t, junctionTemperature, "junctionTemperature"),
    TB_FIELD(TDatabaseMeta_t, blackLevelPedestal, "blackLevelPedestal"),
    TB_FIELD(TDatabaseMeta_t, exposureNum, "exposureNum"),
    TB_FIELD(TDatabaseMeta_t, integrationTime, "integrationTime"),
    TB_FIELD(TDatabaseMeta_t, integrationTimeRange, "integrationTimeRange").of(kIntegerRangeTable),
    TB_FIELD(TDatabaseMeta_t, sensorAnalogGain, "sensorAnalogGain"),
    TB_FIELD(TDatabaseMeta_t, sensorAnalogGainRange, "sensorAnalogGainRange").of(kFloatRangeTable),
    TB_FIELD(TDatabaseMeta_t, sensorDigitalGain, "sensorDigitalGain"),
    TB_FIELD(TDatabaseMeta_t, sensorDigitalGainRange, "sensorDigitalGainRange").of(kFloatRangeTable),
    TB_FIELD(TDatabaseMeta_t, wbGain, "wbGain").of(kChannelTable),
    TB_FIELD(TDatabaseMeta_t, dualConvGain, "dualConvGain"),
    TB_FIELD(TDatabaseMeta_t, ispDgain, "ispDgain").of(kChannelTable),
    TB_FIELD(TDatabaseMeta_t, ispWbGain, "ispWbGain").of(kChannelTable),
    TB_FIELD(TDatabaseMeta_t, bitWidth, "bitWidth").writeOnly(),
    TB_FIELD(TDatabaseMeta_t, width, "width").writeOnly(),
    TB_FIELD(TDatabaseMeta_t, height, "height").writeOnly(),
    TB_FIELD(TDatabaseMeta_t, bayerPattern, "bayerPattern").writeOnly(),
    TB_FIELD(TDatabaseMeta_t, sensorMode, "sensorMode").writeOnly(),
    TB_FIELD(TDatabaseMeta_t, luxIndex, "luxIndex"),
    TB_FIELD(TDatabaseMeta_t, totalGain, "totalGain"),
    TB_FIELD(TDatabaseMeta_t, edrValue, "edrValue"),
    TB_FIELD(TDatabaseMeta_t, ccmConfig, "ccmConfig").of(kCcmTable),
    // "cctConfig": {"cctConfig": [weight, ...]}
    TB_FIELD(TDatabaseMeta_t, cctConfig, "cctConfig").of(kCctTable).travel(Items::Accessor).inner("cctConfig"),
    TB_FIELD(TDatabaseMeta_t, meanLuma, "meanLuma").of(kMeanLumaTable),
    TB_RUNTIME(TDatabaseMeta_t, tableIndex),
    TB_RUNTIME(TDatabaseMeta_t, tableNumber).init(1),
};
constexpr Table kMetaTable = table<TDatabaseMeta_t>(kMetaFields);

// Read, never written; enable, id and nrReloc belong to the simulator layout.
constexpr Field kDriverFields[] = {
    TB_RUNTIME(TDatabaseMetaDriver_t, enable),
    TB_RUNTIME(TDatabaseMetaDriver_t, id),
    TB_FIELD(TDatabaseMetaDriver_t, input, "input").of(kDriverInputTable).readOnly(),
    TB_RUNTIME(TDatabaseMetaDriver_t, nrReloc),
    TB_FIELD(TDatabaseMetaDriver_t, output, "output").of(kDriverOutputTable).readOnly(),
};
constexpr Table kDriverTable = table<TDatabaseMetaDriver_t>(kDriverFields);

}  // namespace

namespace tunebank {
const RecordType kMetaRecord = recordOf<TDatabaseMeta_t>(kMetaTable);
const RecordType kMetaDriverRecord = recordOf<TDatabaseMetaDriver_t>(kDriverTable);
}  // namespace tunebank

TUNEBANK_RECORD_OPERATIONS(TDatabaseMeta, kMetaTable)
TUNEBANK_RECORD_OPERATIONS(TDatabaseMetaDriver, kDriverTable)

int TDatabaseMeta_serialize2(TDatabaseMeta_t* pConfig, TJsonWriterHandle_t hJsonWriter, TCommonBuffer_t* pBuffer) {
  if (pConfig == nullptr || hJsonWriter == 0 || pBuffer == nullptr) {
    return RET_INVALID_PARM;
  }
  TJsonValue_t* pValue = nullptr;
  int result = TJsonValue_createNull(&pValue);
  if (result == RET_SUCCESS) {
    result = TDatabaseMeta_serialize(pConfig, pValue);
  }
  char* pText = nullptr;
  if (result == RET_SUCCESS) {
    result = TJsonWriter_stringify(hJsonWriter, pValue, &pText);
  }
  TJsonValue_delete(&pValue);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  // Rendered first and swapped in, so that a failure leaves the buffer as it was.
  TCommonBuffer_clear(pBuffer);
  pBuffer->pBegin = reinterpret_cast<unsigned char*>(pText);
  pBuffer->size = strlen(pText);
  pBuffer->isAllocated = true;
  pBuffer->pUserData = reinterpret_cast<void*>(static_cast<uintptr_t>(pConfig->frameCount));
  return RET_SUCCESS;
}
