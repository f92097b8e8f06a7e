// The sensor commands as rows of the one wrapper (control_rows.h): a record in or out at
// offset 4, or a hook of the row's own (open and its adapter step, the driver-record check,
// the mapping, the frame-rate word, the sensor list).
#ifndef CONTROL_SENSOR_ROWS_H
#define CONTROL_SENSOR_ROWS_H

#include "cam_device.h"
#include "control_rows.h"
#include "sensor_drv.h"

namespace control::sensor {

using rows::Call;
using rows::Row;

RESULT open(Call &c);
RESULT registerDriver(Call &c);
RESULT mapping(Call &c);
RESULT getRegister(Call &c);
RESULT setFrameRate(Call &c);
RESULT getFocus(Call &c);
RESULT listInfo(Call &c);

template <class T, RESULT (*Fn)(CamDeviceHandle_t, const T *)>
RESULT setRecord(Call &c) {
  const auto v = c.at<T>(4);
  return Fn(c.h, &v);
}
template <class T, RESULT (*Fn)(CamDeviceHandle_t, T *)>
RESULT getRecord(Call &c) {
  return Fn(c.h, c.answer<T>());
}
template <RESULT (*Fn)(CamDeviceHandle_t, uint32_t)>
RESULT setWord(Call &c) {
  return Fn(c.h, c.word(1));
}

template <class T, RESULT (*Fn)(CamDeviceHandle_t, const T *)>
constexpr Row set(uint32_t id, const char *failure) {
  return {id, 4 + sizeof(T), 0, 0, setRecord<T, Fn>, failure, rows::Sink::Sensor};
}
template <class T, RESULT (*Fn)(CamDeviceHandle_t, T *)>
constexpr Row get(uint32_t id, const char *failure) {
  return {id, 4 + sizeof(T), 4, sizeof(T), getRecord<T, Fn>, failure, rows::Sink::Sensor};
}
constexpr Row own(uint32_t id, uint32_t need, uint16_t outOff, uint16_t outSize, rows::Hook h, const char *failure,
                  rows::Sink sink = rows::Sink::Sensor) {
  return {id, need, outOff, outSize, h, failure, sink};
}

inline constexpr uint32_t kNameSize = SENSOR_DRV_NAME_SIZE;
inline constexpr uint16_t kMappingOut = 4 + kNameSize + 4;
inline constexpr uint16_t kConnectPortBytes = 24;

inline constexpr Row kRows[] = {
    own(APU_2_RPU_MB_CMD_SENSOR_OPEN, 8, 0, 0, open, "Cam device can not open sensor, the result is %d.\n"),
    own(APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_REG, 4 + sizeof(IsiCamDrvConfig_t), 0, 0, registerDriver,
        "can not register sensor driver handle, the result is %d.\n"),
    own(APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_UNREG, 4, 0, 0,
        [](Call &c) { return KvoCamDeviceSensorDrvHandleUnRegister(c.h); },
        "can not unregister sensor handle, the result is %d.\n"),
    {APU_2_RPU_MB_CMD_SENSOR_CLOSE, 4, 0, 0, [](Call &c) { return KvoCamDeviceSensorClose(c.h); },
     "Cam device can not close sensor, the result is %d for instance ID = %d \n", rows::Sink::Sensor,
     rows::FailArgs::ResultInstance},
    own(APU_2_RPU_MB_CMD_SENSOR_MAPPING, kMappingOut + sizeof(IsiCamDrvConfig_t), kMappingOut,
        sizeof(IsiCamDrvConfig_t), mapping, "Cam device can not do sensor mapping, the result is %d.\n",
        rows::Sink::Console),
    get<CamDeviceSensorQuery_t, KvoCamDeviceSensorQuery>(APU_2_RPU_MB_CMD_SENSOR_QUERY,
                                                         "Cam device can not get sensor query, the result is %d.\n"),
    get<CamDeviceSensorInfo_t, KvoCamDeviceSensorGetInfo>(APU_2_RPU_MB_CMD_SENSOR_GET_INFO,
                                                          "can not get sensor info, the result is %d.\n"),
    set<CamDeviceSensorTestPattern_t, KvoCamDeviceSensorSetTestPattern>(
        APU_2_RPU_MB_CMD_SENSOR_SET_TP, "Cam device can not set test pattern, the result is %d.\n"),
    set<CamDeviceSensorRegister_t, KvoCamDeviceSensorSetRegister>(
        APU_2_RPU_MB_CMD_SENSOR_SET_REG, "Cam device can not set sensor register, the result is %d.\n"),
    own(APU_2_RPU_MB_CMD_SENSOR_GET_REG, 4 + sizeof(CamDeviceSensorRegister_t), 4, sizeof(CamDeviceSensorRegister_t),
        getRegister, "Cam device can not get sensor register, the result is %d.\n"),
    own(APU_2_RPU_MB_CMD_SENSOR_SET_FRAMERATE, 8, 0, 0, setFrameRate,
        "Cam device can not set sensor frame rate, the result is %d.\n"),
    get<float32_t, KvoCamDeviceSensorGetFrameRate>(APU_2_RPU_MB_CMD_SENSOR_GET_FRAMERATE,
                                                   "Cam device can not get sensor frame rate, the result is %d.\n"),
    get<CamDeviceSensorModeInfo_t, KvoCamDeviceSensorGetModeInfo>(
        APU_2_RPU_MB_CMD_SENSOR_GET_MODE_INFO, "Cam device can not get sensor mode info, the result is %d.\n"),
    get<CamDeviceSensorStatus_t, KvoCamDeviceSensorGetStatus>(
        APU_2_RPU_MB_CMD_SENSOR_GET_STATUS, "Cam device can not get sensor status, the result is %d.\n"),
    set<CamDeviceSensorGain_t, KvoCamDeviceSensorSetGain>(APU_2_RPU_MB_CMD_SENSOR_SET_GAIN,
                                                          "Cam device can not set sensor gain, the result is %d.\n"),
    get<CamDeviceSensorGain_t, KvoCamDeviceSensorGetGain>(APU_2_RPU_MB_CMD_SENSOR_GET_GAIN,
                                                          "Cam device can not get sensor gain, the result is %d.\n"),
    set<CamDeviceSensorExposureControl_t, KvoCamDeviceSensorSetExposureControl>(
        APU_2_RPU_MB_CMD_SENSOR_SET_EXP_CTL, "Cam device can not set exposure control, the result is %d.\n"),
    get<CamDeviceSensorExposureControl_t, KvoCamDeviceSensorGetExposureControl>(
        APU_2_RPU_MB_CMD_SENSOR_GET_EXP_CTL, "Cam device can not get sensor Exposure Control, the result is %d.\n"),
    set<CamDeviceSensorFocusPos_t, KvoCamDeviceSensorSetFocusPositon>(
        APU_2_RPU_MB_CMD_SENSOR_SetFocusPositon, "Cam device can not set Focus Positon, the result is %d.\n"),
    own(APU_2_RPU_MB_CMD_SENSOR_GetFocusPositon,
        4 + sizeof(CamDeviceSensorFocusPos_t) + sizeof(CamDeviceSensorFocusCalib_t), 4,
        sizeof(CamDeviceSensorFocusPos_t) + sizeof(CamDeviceSensorFocusCalib_t), getFocus,
        "Cam device can not get Focus Positon, the result is %d.\n"),
    own(APU_2_RPU_MB_CMD_SENSOR_SET_STREAMING, 8, 0, 0, setWord<KvoCamDeviceSensorSetStreaming>,
        "Cam device can not set sensor streaming, the result is %d.\n"),
    get<CamDeviceSensorOtpInfo_t, KvoCamDeviceSensorGetOtpInfo>(
        APU_2_RPU_MB_CMD_SENSOR_GET_OPT_INFO, "Cam device can not get sensor opt info, the result is %d.\n"),
    get<uint32_t, KvoCamDeviceSensorGetMetadataAttr>(APU_2_RPU_MB_CMD_SENSOR_GET_METADATA_ATTR,
                                                     "Cam device can not get sensor MetadataAttr, the result is %d.\n"),
    own(APU_2_RPU_MB_CMD_SENSOR_SET_METADATA_ATTR, 8, 0, 0, setWord<KvoCamDeviceSensorSetMetadataAttr>,
        "Cam device can not set sensor MetadataAttr, the result is %d.\n"),
    get<CamDeviceSensorMetadataWin_t, KvoCamDeviceSensorGetMetadataWin>(
        APU_2_RPU_MB_CMD_SENSOR_GET_METADATA_WIN, "Cam device can not get sensor MetadataWin, the result is %d.\n"),
    own(APU_2_RPU_MB_CMD_SENSOR_GET_NUMBER, 6, 4, 2,
        [](Call &c) { return KvoCamDeviceSensorGetNumber(c.answer<uint16_t>()); },
        "Cam device can not get sensor number, the result is %d.\n"),
    own(APU_2_RPU_MB_CMD_SENSOR_GET_LIST_INFO, 6, 0, 0, listInfo,
        "Cam device can not get sensor list info, the result is %d.\n"),
    own(APU_2_RPU_MB_CMD_SENSOR_GET_ConnectPortInfo, 4 + kConnectPortBytes, 4, kConnectPortBytes,
        [](Call &c) { return memset(c.out, 0, kConnectPortBytes), RET_SUCCESS; }, nullptr),
};

static_assert(rows::rowsSound(kRows, sizeof kRows / sizeof kRows[0]));

}  // namespace control::sensor

#endif
