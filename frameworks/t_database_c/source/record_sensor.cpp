// The sensor record "SS".
#include "t_database_sensor.h"

#include <cstddef>

#include "record.h"
#include "subobject.h"

namespace {

using namespace tunebank;

static_assert(sizeof(TDatabaseSensor_Type_t) == 4);
static_assert(sizeof(TDatabaseSensor_Compress_t) == 12 && offsetof(TDatabaseSensor_Compress_t, xBit) == 4 &&
              offsetof(TDatabaseSensor_Compress_t, yBit) == 8);
static_assert(sizeof(TDatabaseSensor_Mode_t) == 40 && offsetof(TDatabaseSensor_Mode_t, bayerPattern) == 2 &&
              offsetof(TDatabaseSensor_Mode_t, bitWidth) == 4 && offsetof(TDatabaseSensor_Mode_t, compress) == 8 &&
              offsetof(TDatabaseSensor_Mode_t, fpsMax) == 20 && offsetof(TDatabaseSensor_Mode_t, nativeMode) == 22 &&
              offsetof(TDatabaseSensor_Mode_t, rectangle) == 24 && offsetof(TDatabaseSensor_Mode_t, stitchingMode) == 32 &&
              offsetof(TDatabaseSensor_Mode_t, type) == 36);
static_assert(sizeof(TDatabaseSensor_TestPattern_t) == 4 && offsetof(TDatabaseSensor_TestPattern_t, type) == 2);
static_assert(sizeof(TDatabaseSensorRange_t) == 12 && offsetof(TDatabaseSensorRange_t, min) == 4 &&
              offsetof(TDatabaseSensorRange_t, step) == 8);
static_assert(sizeof(TDatabaseSensorAeInfo_t) == 144 && offsetof(TDatabaseSensorAeInfo_t, dGainRange) == 48 &&
              offsetof(TDatabaseSensorAeInfo_t, intTimeRange) == 96);
static_assert(sizeof(TDatabaseSensor_DrvModeInfo_t) == 192 && offsetof(TDatabaseSensor_DrvModeInfo_t, width) == 4 &&
              offsetof(TDatabaseSensor_DrvModeInfo_t, height) == 8 && offsetof(TDatabaseSensor_DrvModeInfo_t, sensorType) == 12 &&
              offsetof(TDatabaseSensor_DrvModeInfo_t, stitchingMode) == 16 &&
              offsetof(TDatabaseSensor_DrvModeInfo_t, nativeMode) == 20 && offsetof(TDatabaseSensor_DrvModeInfo_t, bitWidth) == 24 &&
              offsetof(TDatabaseSensor_DrvModeInfo_t, bayerPattern) == 28 && offsetof(TDatabaseSensor_DrvModeInfo_t, maxFps) == 32 &&
              offsetof(TDatabaseSensor_DrvModeInfo_t, afMode) == 36 && offsetof(TDatabaseSensor_DrvModeInfo_t, dataType) == 40 &&
              offsetof(TDatabaseSensor_DrvModeInfo_t, itfType) == 44 && offsetof(TDatabaseSensor_DrvModeInfo_t, aeInfo) == 48);
static_assert(sizeof(TDatabaseSensor_ListInfo_t) == 3864 && offsetof(TDatabaseSensor_ListInfo_t, name) == 4 &&
              offsetof(TDatabaseSensor_ListInfo_t, drvModeInfos) == 24);
static_assert(sizeof(TDatabaseSensor_ConnectPortInfo_t) == 24 && offsetof(TDatabaseSensor_ConnectPortInfo_t, name) == 4);
static_assert(sizeof(TDatabaseSensor_t) == 116864 && offsetof(TDatabaseSensor_t, modeNumber) == 8 &&
              offsetof(TDatabaseSensor_t, modes) == 16 && offsetof(TDatabaseSensor_t, driverName) == 816 &&
              offsetof(TDatabaseSensor_t, testPattern) == 836 && offsetof(TDatabaseSensor_t, listInfoNumber) == 840 &&
              offsetof(TDatabaseSensor_t, listInfos) == 844 && offsetof(TDatabaseSensor_t, connectPortInfoNumber) == 116764 &&
              offsetof(TDatabaseSensor_t, connectPortInfos) == 116768 && offsetof(TDatabaseSensor_t, class_) == 116816 &&
              offsetof(TDatabaseSensor_t, enable) == 116836 && offsetof(TDatabaseSensor_t, driverNameCurrent) == 116837);

constexpr Field kCompressFields[] = {
    TB_FIELD(TDatabaseSensor_Compress_t, enable, "enable"),
    TB_FIELD(TDatabaseSensor_Compress_t, xBit, "xBit"),
    TB_FIELD(TDatabaseSensor_Compress_t, yBit, "yBit"),
};
constexpr Table kCompressTable = table<TDatabaseSensor_Compress_t>(kCompressFields);

constexpr Field kModeFields[] = {
    TB_FIELD(TDatabaseSensor_Mode_t, autoFocusMode, "autoFocusMode"),
    TB_FIELD(TDatabaseSensor_Mode_t, bayerPattern, "bayerPattern"),
    TB_FIELD(TDatabaseSensor_Mode_t, bitWidth, "bitWidth"),
    TB_FIELD(TDatabaseSensor_Mode_t, compress, "compress").of(kCompressTable),
    TB_FIELD(TDatabaseSensor_Mode_t, fpsMax, "fpsMax"),
    TB_FIELD(TDatabaseSensor_Mode_t, nativeMode, "nativeMode"),
    TB_FIELD(TDatabaseSensor_Mode_t, rectangle, "rectangle").of(kRectangleTable),
    TB_FIELD(TDatabaseSensor_Mode_t, stitchingMode, "stitchingMode"),
    TB_FIELD(TDatabaseSensor_Mode_t, type, "type").values(3),
};
constexpr Table kModeTable = table<TDatabaseSensor_Mode_t>(kModeFields);

constexpr Field kTestPatternFields[] = {
    TB_FIELD(TDatabaseSensor_TestPattern_t, enable, "enable"),
    TB_FIELD(TDatabaseSensor_TestPattern_t, type, "type"),
};
constexpr Table kTestPatternTable = table<TDatabaseSensor_TestPattern_t>(kTestPatternFields);

constexpr Field kRangeFields[] = {
    TB_FIELD(TDatabaseSensorRange_t, min, "min"),
    TB_FIELD(TDatabaseSensorRange_t, max, "max"),
    TB_FIELD(TDatabaseSensorRange_t, step, "step"),
};
constexpr Table kRangeTable = table<TDatabaseSensorRange_t>(kRangeFields);

constexpr Field kAeInfoFields[] = {
    TB_FIELD(TDatabaseSensorAeInfo_t, aGainRange, "aGainRange").of(kRangeTable),
    TB_FIELD(TDatabaseSensorAeInfo_t, dGainRange, "dGainRange").of(kRangeTable),
    TB_FIELD(TDatabaseSensorAeInfo_t, intTimeRange, "intTimeRange").of(kRangeTable),
};
constexpr Table kAeInfoTable = table<TDatabaseSensorAeInfo_t>(kAeInfoFields);

constexpr Field kDrvModeFields[] = {
    TB_FIELD(TDatabaseSensor_DrvModeInfo_t, index, "index"),
    TB_FIELD(TDatabaseSensor_DrvModeInfo_t, width, "width"),
    TB_FIELD(TDatabaseSensor_DrvModeInfo_t, height, "height"),
    TB_FIELD(TDatabaseSensor_DrvModeInfo_t, sensorType, "sensorType"),
    TB_FIELD(TDatabaseSensor_DrvModeInfo_t, stitchingMode, "stitchingMode"),
    TB_FIELD(TDatabaseSensor_DrvModeInfo_t, nativeMode, "nativeMode"),
    TB_FIELD(TDatabaseSensor_DrvModeInfo_t, bitWidth, "bitWidth"),
    TB_FIELD(TDatabaseSensor_DrvModeInfo_t, bayerPattern, "bayerPattern"),
    TB_FIELD(TDatabaseSensor_DrvModeInfo_t, maxFps, "maxFps"),
    TB_FIELD(TDatabaseSensor_DrvModeInfo_t, afMode, "afMode"),
    TB_FIELD(TDatabaseSensor_DrvModeInfo_t, dataType, "dataType"),
    TB_FIELD(TDatabaseSensor_DrvModeInfo_t, itfType, "itfType"),
    TB_FIELD(TDatabaseSensor_DrvModeInfo_t, aeInfo, "aeInfo").of(kAeInfoTable).writeOnly(),
};
constexpr Table kDrvModeTable = table<TDatabaseSensor_DrvModeInfo_t>(kDrvModeFields);

constexpr Field kListInfoFields[] = {
    TB_FIELD(TDatabaseSensor_ListInfo_t, number, "number"),
    TB_FIELD(TDatabaseSensor_ListInfo_t, name, "name"),
    TB_FIELD(TDatabaseSensor_ListInfo_t, drvModeInfos, "drvModeInfos")
        .of(kDrvModeTable)
        .travel(Items::Sized)
        .countedBy(TB_COUNT(TDatabaseSensor_ListInfo_t, number)),
};
constexpr Table kListInfoTable = table<TDatabaseSensor_ListInfo_t>(kListInfoFields);

constexpr Field kConnectPortFields[] = {
    TB_FIELD(TDatabaseSensor_ConnectPortInfo_t, chipId, "chipId"),
    TB_FIELD(TDatabaseSensor_ConnectPortInfo_t, name, "name"),
};
constexpr Table kConnectPortTable = table<TDatabaseSensor_ConnectPortInfo_t>(kConnectPortFields);

constexpr Field kSensorFields[] = {
    // Read under both names, "name" last; written as "driverName", so that it comes back.
    TB_FIELD(TDatabaseSensor_t, driverName, "driverName").alias("name", flag::kAliasWins).init("ov2775"),
    TB_FIELD(TDatabaseSensor_t, modeIdx, "modeIdx"),
    TB_FIELD(TDatabaseSensor_t, modeNumber, "modeNumber"),
    TB_FIELD(TDatabaseSensor_t, modes, "modes").of(kModeTable).travel(Items::Sized),
    TB_FIELD(TDatabaseSensor_t, testPattern, "testPattern").of(kTestPatternTable).alias("pattern", flag::kAliasFallback),
    TB_FIELD(TDatabaseSensor_t, listInfoNumber, "listInfoNumber"),
    TB_FIELD(TDatabaseSensor_t, listInfos, "listInfos")
        .of(kListInfoTable)
        .travel(Items::Sized)
        .countedBy(TB_COUNT(TDatabaseSensor_t, listInfoNumber)),
    TB_FIELD(TDatabaseSensor_t, connectPortInfoNumber, "connectPortInfoNumber"),
    TB_FIELD(TDatabaseSensor_t, connectPortInfos, "connectPortInfos")
        .of(kConnectPortTable)
        .travel(Items::Sized)
        .countedBy(TB_COUNT(TDatabaseSensor_t, connectPortInfoNumber)),
    TB_RUNTIME(TDatabaseSensor_t, class_),
    TB_RUNTIME(TDatabaseSensor_t, enable),
    TB_RUNTIME(TDatabaseSensor_t, driverNameCurrent),
};
constexpr Table kSensorTable = table<TDatabaseSensor_t>(kSensorFields);

}  // namespace

namespace tunebank {
const RecordType kSensorRecord = recordOf<TDatabaseSensor_t>(kSensorTable);
}  // namespace tunebank

TUNEBANK_RECORD_OPERATIONS(TDatabaseSensor, kSensorTable)
