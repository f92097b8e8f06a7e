// A recording camera-device client: records per block, a call log and fault injection.
#ifndef MEDIA_ISP_TEST_RECORDING_CAM_DEVICE_H
#define MEDIA_ISP_TEST_RECORDING_CAM_DEVICE_H

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cam_device_api.h"

struct RecordingCamDevice {
    CamDevice2DnrConfig_t nr2dConfig{};
    CamDevice2DnrStatus_t nr2dStatus{};
    CamDeviceBlsConfig_t blsConfig{};
    CamDeviceBlsStatus_t blsStatus{};
    uint8_t blsBitWidth = 0;
    CamDeviceCcmConfig_t ccmConfig{};
    CamDeviceCcmStatus_t ccmStatus{};
    CamDeviceCpdConfig_t cpdConfig{};
    CamDeviceCpdStatus_t cpdStatus{};
    CamDeviceDgConfig_t dgConfig{};
    CamDeviceDgStatus_t dgStatus{};
    CamDeviceExpV2Config_t expConfig{};
    CamDeviceExpV2Status_t expStatus{};
    CamDeviceWindow_t expWindow{};
    std::shared_ptr<CamDeviceExpV2Statistics_t> expStatistics = std::make_shared<CamDeviceExpV2Statistics_t>();
    std::map<uint32_t, uint32_t> registers;
    CamDeviceAeConfig_t aeConfig{};
    CamDeviceAeState_t aeState = CAMDEV_AE_STATE_INVALID;
    CamDeviceAeMode_t aeMode{};
    CamDeviceRoi_t aeRoi{};
    CamDeviceExpTable_t aeTable{};
    CamDeviceAeResult_t aeResult{};
    CamDeviceSensorGain_t sensorGain{};
    CamDeviceSensorInfo_t sensorInfo{};
    CamDeviceSensorModeInfo_t sensorModeInfo{};
    CamDeviceSensorExposureControl_t sensorExposure{};
    CamDeviceAwbConfig_t awbConfig{};
    CamDeviceAwbState_t awbState = CAMDEV_AWB_STATE_INVALID;
    CamDeviceAwbMode_t awbMode = CAMDEV_AWB_MODE;
    CamDeviceRoi_t awbRoi{};
    CamDeviceAwbTemWeight_t awbWeight{};
    CamDeviceAwbResult_t awbResult{};
    CamDeviceSensorQuery_t sensorQuery{};
    CamDeviceGcConfig_t gcConfig{};
    CamDeviceGcStatus_t gcStatus{};
    CamDeviceGeConfig_t geConfig{};
    CamDeviceGeStatus_t geStatus{};
    CamDeviceLscConfig_t lscConfig{};
    CamDeviceLscStatus_t lscStatus{};
    CamDeviceWbConfig_t wbConfig{};
    CamDeviceWbStatus_t wbStatus{};
    CamDeviceHist64Config_t hist64Config{};
    CamDeviceHist64Status_t hist64Status{};
    CamDeviceHist64Bins_t hist64Bins{};
    CamDeviceHist256Config_t hist256Config{};
    CamDeviceHist256Status_t hist256Status{};
    CamDeviceHist256Bins_t hist256Bins{};
    CamDeviceDpccConfig_t dpccConfig{};
    CamDeviceDpccStatus_t dpccStatus{};
    CamDeviceCprocConfig_t cprocConfig{};
    CamDeviceCprocStatus_t cprocStatus{};
    CamDeviceCprocYuvRangeS_t cprocRange{};
    CamDeviceCprocYuvRangeS_t cprocRangeStatus{};
    CamDeviceDmscConfig_t dmscConfig{};
    CamDeviceDmscStatus_t dmscStatus{};
    CamDeviceDmscSubEnableConfig_t dmscSubEnable{};
    CamDeviceEeConfig_t eeConfig{};
    CamDeviceEeStatus_t eeStatus{};
    CamDeviceEeCurveEnConfig_t eeCurveEnable{};
    CamDeviceGtmConfig_t gtmConfig{};
    CamDeviceGtmStatus_t gtmStatus{};
    uint32_t gtmBwCorrectionWord = 0;
    CamDeviceRgbirConfig_t rgbirConfig{};
    CamDeviceRgbirStatus_t rgbirStatus{};
    CamDeviceRgbirOutPat_t rgbirOutPattern{};
    CamDeviceRgbirIrPathSel_t rgbirIrPath{};
    CamDeviceWdrConfig_t wdrConfig{};
    CamDeviceWdrStatus_t wdrStatus{};
    CamDeviceWdrGammaUpConfig_t wdrGammaUp{};
    CamDeviceWdrGammaUpConfig_t wdrGammaUpStatus{};
    std::map<uint16_t, uint16_t> sensorRegisters;
    std::vector<CamDeviceSensorListInfo_t> sensorDrivers;  // their number and list
    CamDeviceModuleAutoCtrlConfig_t autoCtrl{};
    uint32_t calibLoads = 0;
    // The safety mechanisms as the calls left them.
    struct Fusa {
        bool ecc, pixCount, timeout, bist, bistPowerUp, crc, eventCb;
        uint8_t timeoutMask;
        CamDeviceFaultInjectConfig_t inject;
        CamDeviceFusaCrcConfig_t crcConfig;
        void *notifyContext;  // the context of the registered notify handler; null: none
        uint32_t notifyEvent;
        uint32_t version;
    } fusa{};
    std::vector<std::string> calls;
    std::vector<int> cpdTypes;  // the compand type of every configuration call
    std::string failCall;       // the call that answers failResult
    int failResult = 1;
    std::function<void(const std::string &)> onCall;  // runs at every call, before it answers

    int Call(const char *name)
    {
        calls.emplace_back(name);
        if (onCall) {
            onCall(calls.back());
        }
        return failCall == name ? failResult : 0;
    }
    void Reset() { *this = RecordingCamDevice{}; }
};

extern RecordingCamDevice g_camDevice;

#endif
