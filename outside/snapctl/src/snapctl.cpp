// The common camera control calls over one tuning database per handle. Each call is logged
// and may be replaced by an injected fault (for tests).
#include "snapctl.h"

#include <cstring>
#include <mutex>
#include <new>

#include "calib_image.h"
#include "calib_memory.h"
#include "cam_device_word.h"
#include "pipeline_load.h"
#include "result_codes.h"
#include "snapctl_testing.h"
#include "snapdev.h"
#include "t_database_calibration.h"
#include "t_database_ext.h"

extern "C" {
SNAPCTL_API uint8_t *cam_load_calib = nullptr;
}

namespace snapctl {
namespace {

struct Common {
    int mode;
    TDatabaseHandle_t db;
    CamDeviceSensorInfo_t sensor;
    CamDeviceSensorModeInfo_t sensorMode;  // zero (linear) until the sensor is asked
};

struct Fault {
    std::string call;
    int result;
};

struct State {
    std::mutex lock;
    std::vector<LoggedCall> log;
    std::vector<Fault> faults;
};

State &state()
{
    static State s;
    return s;
}

// Runs a call unless a fault answers for it, and logs the result.
template <class Fn>
int Logged(const char *call, const char *file, Fn fn)
{
    int ret = 0;
    bool faulted = false;
    {
        std::lock_guard hold(state().lock);
        for (const Fault &f : state().faults) {
            if (f.call == call) {
                faulted = true;
                ret = f.result;
            }
        }
    }
    if (!faulted) {
        ret = fn();
    }
    std::lock_guard hold(state().lock);
    state().log.push_back({call, file ? file : "", ret});
    return ret;
}

Common *Of(CamCommonHandle_t h) { return reinterpret_cast<Common *>(h); }

}  // namespace

std::vector<LoggedCall> TakeCallLog()
{
    std::lock_guard hold(state().lock);
    std::vector<LoggedCall> taken;
    taken.swap(state().log);
    return taken;
}

void InjectFault(const std::string &call, int result)
{
    std::lock_guard hold(state().lock);
    state().faults.push_back({call, result});
}

void ClearFaults()
{
    std::lock_guard hold(state().lock);
    state().faults.clear();
}

TDatabaseHandle_t DatabaseOf(CamCommonHandle_t handle) { return handle ? Of(handle)->db : 0; }

}  // namespace snapctl

using snapctl::Common;
using snapctl::Logged;
using snapctl::Of;

extern "C" {

int KvoCamCommonCreate(CamCommonHandle_t *pHandle, int mode)
{
    return Logged(__func__, nullptr, [&] {
        if (pHandle == nullptr || *pHandle != 0 ||
            (mode != CAM_COMMON_MODE_CALIBRATION && mode != CAM_COMMON_MODE_JSON)) {
            return RET_INVALID_PARM;
        }
        auto *c = new (std::nothrow) Common{mode, 0, {}, {}};
        if (c == nullptr) {
            return RET_OUT_OF_MEMORY;
        }
        TDatabaseOpenParam_t param{};
        const int ret = TDatabase_open(&param, &c->db);
        if (ret != 0) {
            delete c;
            return ret;
        }
        *pHandle = reinterpret_cast<CamCommonHandle_t>(c);
        return RET_SUCCESS;
    });
}

int KvoCamCommonDestroy(CamCommonHandle_t *pHandle)
{
    return Logged(__func__, nullptr, [&] {
        if (pHandle == nullptr || *pHandle == 0) {
            return RET_INVALID_PARM;
        }
        Common *c = Of(*pHandle);
        TDatabase_close(&c->db);
        delete c;
        *pHandle = 0;
        return RET_SUCCESS;
    });
}

int KvoCamCommonParseFile(CamCommonHandle_t *pHandle, const char *pFile)
{
    return Logged(__func__, pFile, [&] {
        if (pHandle == nullptr || *pHandle == 0 || pFile == nullptr) {
            return RET_INVALID_PARM;
        }
        return TDatabase_load(Of(*pHandle)->db, pFile);
    });
}

int KvoCamCommonLoadCalibration(CamCommonHandle_t *pHandle, CamDeviceHandle_t device, int memory)
{
    return Logged(__func__, nullptr, [&] {
        if (pHandle == nullptr || *pHandle == 0 || device == nullptr || memory != CAM_COMMON_CALIB_MEMORY) {
            return RET_INVALID_PARM;
        }
        void *record = nullptr;
        int ret = TDatabase_query(Of(*pHandle)->db, "CLB", &record);
        if (ret != 0) {
            return ret;
        }
        const auto *calib = static_cast<const TDatabaseCalibration_t *>(record);
        if (!calib->isLoaded) {
            return RET_WRONG_STATE;
        }
        if (cam_load_calib == nullptr) {
            return RET_NULL_POINTER;
        }
        const uint32_t instance = static_cast<const CamDeviceContext_t *>(device)->instanceId;
        size_t used = 0;
        ret = snapctl::WriteCalibImage(*calib, instance, cam_load_calib, CALIB_MEMORY_SIZE, &used);
        if (ret != 0) {
            return ret;
        }
        return KvoCamDeviceLoadCalibration(device);
    });
}

int KvoCamCommonSensorGetModeInfo(CamCommonHandle_t handle, CamDeviceHandle_t device)
{
    return Logged(__func__, nullptr, [&] {
        if (handle == 0 || device == nullptr) {
            return RET_INVALID_PARM;
        }
        CamDeviceSensorInfo_t info{};
        CamDeviceSensorModeInfo_t mode{};
        int ret = KvoCamDeviceSensorGetInfo(device, &info);
        if (ret == 0) {
            ret = KvoCamDeviceSensorGetModeInfo(device, &mode);
        }
        if (ret == 0) {
            Of(handle)->sensor = info;
            Of(handle)->sensorMode = mode;
        }
        return ret;
    });
}

int KvoCamCommonPipelineLoadConfig(CamCommonHandle_t handle, CamDeviceHandle_t device)
{
    return KvoCamCommonPipelineLoadConfigReported(handle, device, nullptr, nullptr);
}

int KvoCamCommonPipelineLoadConfigReported(CamCommonHandle_t handle, CamDeviceHandle_t device,
                                           CamCommonRefusalSink_t sink, void *context)
{
    return Logged("KvoCamCommonPipelineLoadConfig", nullptr, [&] {
        if (handle == 0 || device == nullptr) {
            return RET_INVALID_PARM;
        }
        // Stitching and native HDR modes both take the tuning's HDR tables; the firmware's word
        // is its number, whatever it holds.
        const bool hdr = camdev_word(Of(handle)->sensorMode.sensorType) != CAMDEV_SENSOR_TYPE_LINEAR;
        return snapctl::LoadPipeline(Of(handle)->db, device, hdr, sink, context);
    });
}

int KvoCamCommonConfigureAutoCtrl(CamCommonHandle_t handle, CamDeviceHandle_t device)
{
    return Logged(__func__, nullptr, [&] {
        if (handle == 0 || device == nullptr) {
            return RET_INVALID_PARM;
        }
        CamDeviceModuleAutoCtrlConfig_t config{};
        const int ret = TDatabaseAutoWorkMode_get(Of(handle)->db, &config);
        return ret != 0 ? ret : KvoCamDeviceModuleAutoCtrlSetConfig(device, &config);
    });
}

}  // extern "C"
