// Every call of libsnapdev as a table {call, command, payload bytes, reply kind, where and how
// much of its record is answered}, for the tests against a played node and against a core.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "mbox_msg.h"
#include "snapdev.h"

namespace snapdev_test {

constexpr uint32_t kMarker = 0x5a5a1234;

struct CallCase {
    const char *call;
    uint32_t command;
    uint32_t payloadBytes;
    bool data;
    uint32_t answeredAt;  // where the answered record starts in the payload
    uint32_t answeredBytes;
    // Makes the call; out receives the answered bytes (the record's first word).
    std::function<int(CamDeviceHandle_t, uint32_t *first)> invoke;
};

template <class R>
CallCase Get(const char *call, uint32_t command, int (*fn)(CamDeviceHandle_t, R *))
{
    return {call, command, 4 + static_cast<uint32_t>(sizeof(R)), true, 4, static_cast<uint32_t>(sizeof(R)),
            [fn](CamDeviceHandle_t h, uint32_t *first) {
                std::vector<uint8_t> r(sizeof(R) + 4, 0);
                const int ret = fn(h, reinterpret_cast<R *>(r.data()));
                std::memcpy(first, r.data(), 4);
                return ret;
            }};
}
template <class R>
CallCase Set(const char *call, uint32_t command, int (*fn)(CamDeviceHandle_t, R *))
{
    return {call, command, 4 + static_cast<uint32_t>(sizeof(R)), false, 0, 0, [fn](CamDeviceHandle_t h, uint32_t *) {
                std::vector<uint8_t> r(sizeof(R) + 4, 0);
                std::memcpy(r.data(), &kMarker, sizeof kMarker);
                return fn(h, reinterpret_cast<R *>(r.data()));
            }};
}
inline CallCase Bare(const char *call, uint32_t command, int (*fn)(CamDeviceHandle_t))
{
    return {call, command, 4, false, 0, 0, [fn](CamDeviceHandle_t h, uint32_t *) { return fn(h); }};
}

#define GET_(Name, cmd) Get("KvoCamDevice" #Name, cmd, KvoCamDevice##Name)
#define SET_(Name, cmd) Set("KvoCamDevice" #Name, cmd, KvoCamDevice##Name)
#define BARE_(Name, cmd) Bare("KvoCamDevice" #Name, cmd, KvoCamDevice##Name)

inline const std::vector<CallCase> &Calls()
{
    static const std::vector<CallCase> calls = {
        BARE_(2DnrEnable, APU_2_RPU_MB_CMD_2DNR_ENABLE),
        BARE_(2DnrDisable, APU_2_RPU_MB_CMD_2DNR_DISABLE),
        BARE_(2DnrLumaEnable, APU_2_RPU_MB_CMD_2DNR_LUMA_ENABLE),
        BARE_(2DnrLumaDisable, APU_2_RPU_MB_CMD_2DNR_LUMA_DISABLE),
        BARE_(2DnrReset, APU_2_RPU_MB_CMD_2DNR_RESET),
        GET_(2DnrGetConfig, APU_2_RPU_MB_CMD_2DNR_GET_CONFIG),
        SET_(2DnrSetConfig, APU_2_RPU_MB_CMD_2DNR_SET_CONFIG),
        GET_(2DnrGetStatus, APU_2_RPU_MB_CMD_2DNR_GET_STATUS),
        BARE_(BlsReset, APU_2_RPU_MB_CMD_BLS_RESET),
        GET_(BlsGetConfig, APU_2_RPU_MB_CMD_BLS_GET_CONFIG),
        SET_(BlsSetConfig, APU_2_RPU_MB_CMD_BLS_SET_CONFIG),
        GET_(BlsGetStatus, APU_2_RPU_MB_CMD_BLS_GET_STATUS),
        {"KvoCamDeviceBlsSetBitWidth", APU_2_RPU_MB_CMD_BLS_SET_BIT_WIDTH, 8, false, 0, 0,
         [](CamDeviceHandle_t h, uint32_t *) { return KvoCamDeviceBlsSetBitWidth(h, 12); }},
        {"KvoCamDeviceBlsGetBitWidth", APU_2_RPU_MB_CMD_BLS_GET_BIT_WIDTH, 8, true, 4, 1,
         [](CamDeviceHandle_t h, uint32_t *first) {
             uint8_t w = 0;
             const int ret = KvoCamDeviceBlsGetBitWidth(h, &w);
             *first = w;
             return ret;
         }},
        BARE_(CcmEnable, APU_2_RPU_MB_CMD_CCM_ENABLE),
        BARE_(CcmDisable, APU_2_RPU_MB_CMD_CCM_DISABLE),
        BARE_(CcmReset, APU_2_RPU_MB_CMD_CCM_RESET),
        GET_(CcmGetConfig, APU_2_RPU_MB_CMD_CCM_GET_CONFIG),
        SET_(CcmSetConfig, APU_2_RPU_MB_CMD_CCM_SET_CONFIG),
        GET_(CcmGetStatus, APU_2_RPU_MB_CMD_CCM_GET_STATUS),
        BARE_(CpdExpandEnable, APU_2_RPU_MB_CMD_CPD_EXPAND_ENABLE),
        BARE_(CpdExpandDisable, APU_2_RPU_MB_CMD_CPD_EXPAND_DISABLE),
        BARE_(CpdReset, APU_2_RPU_MB_CMD_CPD_RESET),
        {"KvoCamDeviceCpdGetConfig", APU_2_RPU_MB_CMD_CPD_GET_CONFIG, 8 + sizeof(CamDeviceCpdConfig_t), true, 8, 4,
         [](CamDeviceHandle_t h, uint32_t *first) {
             CamDeviceCpdConfig_t c{};
             const int ret = KvoCamDeviceCpdGetConfig(h, CAMDEV_CPD_TYPE_EXPAND, &c);
             std::memcpy(first, &c, 4);
             return ret;
         }},
        {"KvoCamDeviceCpdSetConfig", APU_2_RPU_MB_CMD_CPD_SET_CONFIG, 8 + sizeof(CamDeviceCpdConfig_t), false, 0, 0,
         [](CamDeviceHandle_t h, uint32_t *) {
             CamDeviceCpdConfig_t c{};
             return KvoCamDeviceCpdSetConfig(h, CAMDEV_CPD_TYPE_EXPAND, &c);
         }},
        GET_(CpdExpandGetStatus, APU_2_RPU_MB_CMD_CPD_EXPAND_GET_STATUS),
        BARE_(DgEnable, APU_2_RPU_MB_CMD_DG_ENABLE),
        BARE_(DgDisable, APU_2_RPU_MB_CMD_DG_DISABLE),
        BARE_(DgReset, APU_2_RPU_MB_CMD_DG_RESET),
        GET_(DgGetConfig, APU_2_RPU_MB_CMD_DG_GET_CONFIG),
        SET_(DgSetConfig, APU_2_RPU_MB_CMD_DG_SET_CONFIG),
        GET_(DgGetStatus, APU_2_RPU_MB_CMD_DG_GET_STATUS),
        BARE_(ExpV2Enable, APU_2_RPU_MB_CMD_EXP_V2_ENABLE),
        BARE_(ExpV2Disable, APU_2_RPU_MB_CMD_EXP_V2_DISABLE),
        BARE_(ExpV2Reset, APU_2_RPU_MB_CMD_EXP_V2_RESET),
        GET_(ExpV2GetConfig, APU_2_RPU_MB_CMD_EXP_V2_GET_CONFIG),
        SET_(ExpV2SetConfig, APU_2_RPU_MB_CMD_EXP_V2_SET_CONFIG),
        GET_(ExpV2GetStatus, APU_2_RPU_MB_CMD_EXP_V2_GET_STATUS),
        GET_(ExpV2GetMeasureWindow, APU_2_RPU_MB_CMD_EXP_V2_GET_MEASURE_WINDOW),
        SET_(ExpV2SetMeasureWindow, APU_2_RPU_MB_CMD_EXP_V2_SET_MEASURE_WINDOW),
        GET_(ExpV2GetStatistics, APU_2_RPU_MB_CMD_EXP_V2_GET_STATISTICS),
        {"KvoCamDeviceWriteRegister", APU_2_RPU_MB_CMD_WRITE_REGISTER, 12, false, 0, 0,
         [](CamDeviceHandle_t h, uint32_t *) { return KvoCamDeviceWriteRegister(h, 0x1234, kMarker); }},
        {"KvoCamDeviceReadRegister", APU_2_RPU_MB_CMD_READ_REGISTER, 12, true, 8, 4,
         [](CamDeviceHandle_t h, uint32_t *first) { return KvoCamDeviceReadRegister(h, 0x1234, first); }},
        BARE_(AeEnable, APU_2_RPU_MB_CMD_AE_ENABLE),
        BARE_(AeDisable, APU_2_RPU_MB_CMD_AE_DISABLE),
        BARE_(AeReset, APU_2_RPU_MB_CMD_AE_RESET),
        GET_(AeGetStatus, APU_2_RPU_MB_CMD_AE_GET_STATUS),
        GET_(AeGetMode, APU_2_RPU_MB_CMD_AE_GET_MODE),
        SET_(AeSetMode, APU_2_RPU_MB_CMD_AE_SET_MODE),
        GET_(AeGetConfig, APU_2_RPU_MB_CMD_AE_GET_CONFIG),
        SET_(AeSetConfig, APU_2_RPU_MB_CMD_AE_SET_CONFIG),
        GET_(AeGetRoi, APU_2_RPU_MB_CMD_AE_GET_ROI),
        SET_(AeSetRoi, APU_2_RPU_MB_CMD_AE_SET_ROI),
        GET_(AeGetExpTable, APU_2_RPU_MB_CMD_AE_GET_EXP_TBL),
        SET_(AeSetExpTable, APU_2_RPU_MB_CMD_AE_SET_EXP_TBL),
        GET_(AeGetResult, APU_2_RPU_MB_CMD_AE_GET_RES),
        GET_(SensorGetGain, APU_2_RPU_MB_CMD_SENSOR_GET_GAIN),
        SET_(SensorSetGain, APU_2_RPU_MB_CMD_SENSOR_SET_GAIN),
        GET_(SensorGetInfo, APU_2_RPU_MB_CMD_SENSOR_GET_INFO),
        GET_(SensorGetExposureControl, APU_2_RPU_MB_CMD_SENSOR_GET_EXP_CTL),
        SET_(SensorSetExposureControl, APU_2_RPU_MB_CMD_SENSOR_SET_EXP_CTL),
        GET_(SensorQuery, APU_2_RPU_MB_CMD_SENSOR_QUERY),
        BARE_(AwbEnable, APU_2_RPU_MB_CMD_AWB_ENABLE),
        BARE_(AwbDisable, APU_2_RPU_MB_CMD_AWB_DISABLE),
        BARE_(AwbReset, APU_2_RPU_MB_CMD_AWB_RESET),
        GET_(AwbGetStatus, APU_2_RPU_MB_CMD_AWB_GET_STATUS),
        GET_(AwbGetMode, APU_2_RPU_MB_CMD_AWB_GET_MODE),
        SET_(AwbSetMode, APU_2_RPU_MB_CMD_AWB_SET_MODE),
        GET_(AwbGetConfig, APU_2_RPU_MB_CMD_AWB_GET_CONFIG),
        SET_(AwbSetConfig, APU_2_RPU_MB_CMD_AWB_SET_CONFIG),
        GET_(AwbGetRoi, APU_2_RPU_MB_CMD_AWB_GET_ROI),
        SET_(AwbSetRoi, APU_2_RPU_MB_CMD_AWB_SET_ROI),
        GET_(AwbGetColorTempWeight, APU_2_RPU_MB_CMD_AWB_GET_ColorTempWeight),
        GET_(AwbGetResult, APU_2_RPU_MB_CMD_AWB_GET_RES),
    };
    return calls;
}

}  // namespace snapdev_test
