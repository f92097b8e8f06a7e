// The sensor block's controls: the port's sensor configuration as one key table written into the
// driver's per-port text and reloaded for gets, the firmware's sensor drivers, and raw sensor
// register access at the port's stored address. Every set is refused while the camera is connected.
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "cam_device_calls.h"
#include "media_hal_log.h"
#include "media_isp.h"
#include "ovra_tesk_uapi.h"

namespace {

constexpr const char *kTag = "MEDIA_ISP_SENSOR_CTRL";
constexpr size_t kValueRoom = 64;  // the value buffer, its terminator included

// One configuration key: the id's sizes both ways, the driver's key and the port field a get answers.
struct Key {
    uint32_t index;
    uint32_t setSize;
    const char *key;
    uint32_t getSize;
    size_t field;  // offset in MediaIspSensorInfo_s
    bool isPath;   // a file the driver opens: it must lie below the tuning folder
    const char *setMsg, *getMsg;
};

#define SENSOR_FIELD_(member) offsetof(MediaIspSensorInfo_s, member)

constexpr Key kKeys[] = {
    {0x00, 64, "sensor", 64, SENSOR_FIELD_(Name), false, "%s: Port %d set sensor name: %s",
     "%s: Port %d get sensor name: %s"},
    {0x01, 4, "mode", 4, SENSOR_FIELD_(Mode), false, "%s: Port %d set sensor mode: %d",
     "%s: Port %d get sensor mode: %d"},
    {0x02, 64, "calib", 256, SENSOR_FIELD_(Calib), true, "%s: Port %d set sensor xml: %s",
     "%s: Port %d get sensor xml: %s"},
    {0x03, 256, "manu_json", 256, SENSOR_FIELD_(ManuJson), true, "%s: Port %d set sensor manu json: %s",
     "%s: Port %d get sensor manu json: %s"},
    {0x04, 256, "auto_json", 256, SENSOR_FIELD_(AutoJson), true, "%s: Port %d set sensor auto json: %s",
     "%s: Port %d get sensor auto json: %s"},
    {0x05, 256, "one_json", 256, SENSOR_FIELD_(OneJson), true, "%s: Port %d set sensor one json: %s",
     "%s: Port %d get sensor one json: %s"},
};

#undef SENSOR_FIELD_

constexpr uint32_t kModeIndex = 0x01;
constexpr uint32_t kNumber = ISP_CID_SENSOR_BASE + 0x06;
constexpr uint32_t kList = ISP_CID_SENSOR_BASE + 0x07;
constexpr uint32_t kRegAddr = ISP_CID_SENSOR_BASE + 0x08;
constexpr uint32_t kRegVal = ISP_CID_SENSOR_BASE + 0x09;

static_assert(sizeof(MediaIspSensorInfo_s::Name) == 64 && sizeof(MediaIspSensorInfo_s::Calib) == 256 &&
              sizeof(MediaIspSensorInfo_s::OneJson) == 256);
static_assert(sizeof(CamDeviceSensorListInfo_t) == 2232);

const Key *KeyOf(uint32_t cid)
{
    for (const Key &k : kKeys) {
        if (cid == ISP_CID_SENSOR_BASE + k.index) {
            return &k;
        }
    }
    return nullptr;
}

// A value may not start another setting of the driver's line: no control characters, blanks or '='.
bool Injects(const char *value)
{
    for (const char *p = value; *p != 0; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7f || c == ' ' || c == '=') {
            return true;
        }
    }
    return false;
}

uint32_t InstanceOf(const MediaIspPort_s *port)
{
    uint32_t id = 0;
    std::memcpy(&id, static_cast<const uint8_t *>(port->CamDeviceHandle) + offsetof(CamDeviceContext_t, instanceId),
                sizeof id);
    return id;
}

int MediaIspSensorSetConfig(MediaIspPort_s *IspPort, uint8_t Port, MediaCtrlAttr_s *IspCtrlAttr, const int Cid)
{
    char key[kValueRoom] = {};
    char value[kValueRoom] = {};
    const Key &k = *KeyOf(static_cast<uint32_t>(Cid));
    if (IspCtrlAttr->DataSize != k.setSize) {
        return KVO_ERR_NOMEM;
    }
    char data[256 + 1] = {};
    std::memcpy(data, IspCtrlAttr->CtrlData, k.setSize);
    if (k.index == kModeIndex) {
        int32_t mode = 0;
        std::memcpy(&mode, data, sizeof mode);
        MEDIA_LOGI(kTag, k.setMsg, __func__, Port, static_cast<int>(mode));
        std::snprintf(value, sizeof value, "%d", static_cast<int>(mode));
    } else {
        // The text ends at its first NUL; one that does not fit the value buffer is refused, not cut.
        const size_t n = strnlen(data, k.setSize);
        if (n >= sizeof value) {
            MEDIA_LOGE(kTag, "%s: Port %d value of %s longer than %zu characters", __func__, Port, k.key,
                       sizeof value - 1);
            return KVO_ERR_NOMEM;
        }
        if (Injects(data)) {
            MEDIA_LOGE(kTag, "%s: Port %d value of %s has blanks, control characters or '='", __func__, Port, k.key);
            return KVO_ERR_ILLEGAL_PARAM;
        }
        if (k.isPath && n != 0) {
            char resolved[PATH_MAX];
            if (MediaIspCalibCheckPath(data, resolved) != 0) {
                return KVO_ERR_ILLEGAL_PARAM;
            }
        }
        MEDIA_LOGI(kTag, k.setMsg, __func__, Port, data);
        std::memcpy(value, data, n);
    }
    std::snprintf(key, sizeof key, "%s", k.key);
    const int ret = MediaIspCalibSetIspConfig(IspPort, Port, key, value);
    if (ret != 0) {
        MEDIA_LOGE(kTag, "%s: Port %d set sensor config failed: %d", __func__, Port, ret);
        return KVO_ERR_NOTREADY;
    }
    return 0;
}

int MediaIspSensorGetConfig(MediaIspPort_s *IspPort, uint8_t Port, MediaCtrlAttr_s *IspCtrlAttr, const int Cid)
{
    int result = 0;
    const int ret = MediaIspCalibLoadIspConfig(IspPort, Port);
    if (ret != 0) {
        MEDIA_LOGE(kTag, "%s: Port %d get sensor config failed: %d", __func__, Port, ret);
        result = KVO_ERR_NOTREADY;
    }
    const Key &k = *KeyOf(static_cast<uint32_t>(Cid));
    if (IspCtrlAttr->DataSize != k.getSize) {
        return KVO_ERR_NOMEM;
    }
    const auto *field = reinterpret_cast<const uint8_t *>(&IspPort->SensorInfo) + k.field;
    if (k.index == kModeIndex) {
        const uint32_t mode = IspPort->SensorInfo.Mode;
        std::memcpy(IspCtrlAttr->CtrlData, &mode, sizeof mode);
        MEDIA_LOGI(kTag, k.getMsg, __func__, Port, static_cast<int>(mode));
    } else {
        std::memcpy(IspCtrlAttr->CtrlData, field, k.getSize);
        char text[256 + 1] = {};
        std::memcpy(text, field, k.getSize);
        MEDIA_LOGI(kTag, k.getMsg, __func__, Port, text);
    }
    return result;
}

// The number of the firmware's sensor drivers, asked for the port's instance.
int SensorCount(MediaIspPort_s *IspPort, uint16_t *count, const char *func)
{
    if (IspPort->CamDeviceHandle == nullptr) {
        return KVO_ERR_NULL_PTR;
    }
    g_instance_id = InstanceOf(IspPort);
    const int ret = KvoCamDeviceSensorGetNumber(count);
    if (ret != 0) {
        MEDIA_LOGE(kTag, "%s: CamDevice get sensor number failed %d", func, ret);
        return KVO_ERR_NOTREADY;
    }
    return 0;
}

int MediaIspSensorGetNumber(MediaIspPort_s *IspPort, uint8_t Port, MediaCtrlAttr_s *IspCtrlAttr)
{
    uint32_t number = 0;
    if (IspCtrlAttr->DataSize != sizeof number) {
        return KVO_ERR_NOMEM;
    }
    uint16_t count = 0;
    if (const int ret = SensorCount(IspPort, &count, __func__)) {
        return ret;
    }
    number = count;
    std::memcpy(IspCtrlAttr->CtrlData, &number, sizeof number);
    MEDIA_LOGI(kTag, "%s: Port %d get sensor number: %d", __func__, Port, static_cast<int>(number));
    return 0;
}

int MediaIspSensorGetListInfo(MediaIspPort_s *IspPort, uint8_t Port, MediaCtrlAttr_s *IspCtrlAttr)
{
    uint16_t count = 0;
    if (const int ret = SensorCount(IspPort, &count, __func__)) {
        return ret;
    }
    // The count comes from the firmware: its entries must fit the record as well as the caller's room.
    const uint32_t bytes = count * static_cast<uint32_t>(sizeof(CamDeviceSensorListInfo_t));
    if (bytes > sizeof IspCtrlAttr->CtrlData || IspCtrlAttr->DataSize < bytes) {
        return KVO_ERR_NOMEM;
    }
    auto *list = reinterpret_cast<CamDeviceSensorListInfo_t *>(IspCtrlAttr->CtrlData);
    const int ret = KvoCamDeviceSensorGetListInfo(list, count);
    if (ret != 0) {
        MEDIA_LOGE(kTag, "%s: CamDevice get sensor list info failed %d", __func__, ret);
        return KVO_ERR_NOTREADY;
    }
    MEDIA_LOGI(kTag, "%s: Port %d get sensor support list:", __func__, Port);
    for (uint16_t i = 0; i < count; ++i) {
        MEDIA_LOGI(kTag, "%.*s", static_cast<int>(sizeof list[i].name), list[i].name);
    }
    return 0;
}

int MediaIspSensorSetRegAddr(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr)
{
    if (IspCtrlAttr->DataSize != sizeof IspPort->CurSensorAddr) {
        return KVO_ERR_NOMEM;
    }
    std::memcpy(&IspPort->CurSensorAddr, IspCtrlAttr->CtrlData, sizeof IspPort->CurSensorAddr);
    MEDIA_LOGI(kTag, "%s set sensor address:0x%x", __func__, IspPort->CurSensorAddr);
    return 0;
}

int MediaIspSensorGetRegAddr(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr)
{
    if (IspCtrlAttr->DataSize != sizeof IspPort->CurSensorAddr) {
        return KVO_ERR_NOMEM;
    }
    std::memcpy(IspCtrlAttr->CtrlData, &IspPort->CurSensorAddr, sizeof IspPort->CurSensorAddr);
    MEDIA_LOGI(kTag, "%s get sensor address:0x%x", __func__, IspPort->CurSensorAddr);
    return 0;
}

int MediaIspSensorSetRegVal(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr)
{
    CamDeviceSensorRegister_t reg{};
    if (IspCtrlAttr->DataSize != sizeof reg.value) {
        return KVO_ERR_NOMEM;
    }
    reg.addr = IspPort->CurSensorAddr;
    std::memcpy(&reg.value, IspCtrlAttr->CtrlData, sizeof reg.value);
    int result = 0;
    const int ret = KvoCamDeviceSensorSetRegister(IspPort->CamDeviceHandle, &reg);
    if (ret != 0) {
        MEDIA_LOGE(kTag, "CamDevice write sensor register failed, ret is %d", ret);
        result = KVO_ERR_NOTREADY;
    }
    MEDIA_LOGI(kTag, "%s write sensor address:0x%x value:0x%x", __func__, reg.addr, reg.value);
    return result;
}

int MediaIspSensorGetRegVal(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr)
{
    CamDeviceSensorRegister_t reg{};
    if (IspCtrlAttr->DataSize != sizeof reg.value) {
        return KVO_ERR_NOMEM;
    }
    reg.addr = IspPort->CurSensorAddr;
    int result = 0;
    const int ret = KvoCamDeviceSensorGetRegister(IspPort->CamDeviceHandle, &reg);
    if (ret != 0) {
        MEDIA_LOGE(kTag, "CamDevice read sensor register failed, ret is %d", ret);
        result = KVO_ERR_NOTREADY;
    }
    std::memcpy(IspCtrlAttr->CtrlData, &reg.value, sizeof reg.value);
    MEDIA_LOGI(kTag, "%s get sensor address:0x%x value:0x%x", __func__, reg.addr, reg.value);
    return result;
}

// The entry lines, the routine of the id and the failure line; both directions share them.
template <class F>
int Serve(uint8_t Port, MediaCtrlAttr_s *IspCtrlAttr, const char *func, F route)
{
    const uint32_t cid = IspCtrlAttr->Cid;
    MEDIA_LOGI(kTag, "%s: ISP_CID_SENSOR_BASE 0x%08x", func, ISP_CID_SENSOR_BASE);
    MEDIA_LOGI(kTag, "%s: Port %d receive cid 0x%08x", func, Port, cid);
    MEDIA_LOGI(kTag, "%s: Port %d ctrl data size is %d", func, Port, static_cast<int>(IspCtrlAttr->DataSize));
    int ret = KVO_ERR_NOT_SUPPORT;
    if (!route(cid, ret)) {
        MEDIA_LOGE(kTag, "%s: Port %d unsupported cid 0x%08x", func, Port, cid);
    }
    if (ret != 0) {
        MEDIA_LOGE(kTag, "%s Port %d process command id 0x%08x failed, ret is %d", func, Port, cid, ret);
    }
    return ret;
}

}  // namespace

extern "C" MEDIA_ISP_API int MediaIspSensorSetCtrl(MediaIspPort_s *IspPort, uint8_t Port, MediaCtrlAttr_s *IspCtrlAttr)
{
    if (IspPort == nullptr || IspCtrlAttr == nullptr) {
        return KVO_ERR_NULL_PTR;
    }
    if (IspPort->CameraConnectRefCnt != 0) {
        MEDIA_LOGE(kTag, "%s: Port %d cannot set sensor control while sensor is opened", __func__, Port);
        return KVO_ERR_NOT_SUPPORT;
    }
    return Serve(Port, IspCtrlAttr, __func__, [&](uint32_t cid, int &ret) {
        if (KeyOf(cid) != nullptr) {
            ret = MediaIspSensorSetConfig(IspPort, Port, IspCtrlAttr, static_cast<int>(cid));
        } else if (cid == kRegAddr) {
            ret = MediaIspSensorSetRegAddr(IspPort, IspCtrlAttr);
        } else if (cid == kRegVal) {
            ret = MediaIspSensorSetRegVal(IspPort, IspCtrlAttr);
        } else {
            return false;
        }
        return true;
    });
}

extern "C" MEDIA_ISP_API int MediaIspSensorGetCtrl(MediaIspPort_s *IspPort, uint8_t Port, MediaCtrlAttr_s *IspCtrlAttr)
{
    if (IspPort == nullptr || IspCtrlAttr == nullptr) {
        return KVO_ERR_NULL_PTR;
    }
    return Serve(Port, IspCtrlAttr, __func__, [&](uint32_t cid, int &ret) {
        if (KeyOf(cid) != nullptr) {
            ret = MediaIspSensorGetConfig(IspPort, Port, IspCtrlAttr, static_cast<int>(cid));
        } else if (cid == kNumber) {
            ret = MediaIspSensorGetNumber(IspPort, Port, IspCtrlAttr);
        } else if (cid == kList) {
            ret = MediaIspSensorGetListInfo(IspPort, Port, IspCtrlAttr);
        } else if (cid == kRegAddr) {
            ret = MediaIspSensorGetRegAddr(IspPort, IspCtrlAttr);
        } else if (cid == kRegVal) {
            ret = MediaIspSensorGetRegVal(IspPort, IspCtrlAttr);
        } else {
            return false;
        }
        return true;
    });
}
