// The port's calibration, tuning and safety loads the driver asks for at bring-up, and the
// safety stop at stream-off: each an ordered list of libsnapctl, safety and camera-device calls.
#include <climits>
#include <cstring>

#include "cam_device_calls.h"
#include "media_hal_log.h"
#include "media_isp.h"
#include "sub_module/fusa/media_isp_fusa_ctrl.h"
#include "snapctl.h"

namespace {

constexpr const char *kTag = "ISP_MEDIA_ISP_DEVICE";
constexpr size_t kPathRoom = 256;

MediaIspPort_s *PortOf(MediaIspEventDev_s *ctx, uint32_t port)
{
    return ctx != nullptr && port < MEDIA_ISP_PORT_MAX ? &ctx->IspPorts[port] : nullptr;
}

void DropCommon(MediaIspPort_s &p)
{
    if (p.CamCommon != 0) {
        KvoCamCommonDestroy(&p.CamCommon);
        p.CamCommon = 0;
    }
}

// A path named by the configuration, opened only when it is a regular file below the tuning
// folder.
int Checked(const char *path, char (&resolved)[PATH_MAX])
{
    return MediaIspCalibCheckPath(path, resolved);
}

int Parse(CamCommonHandle_t *h, const char *path, const char *func, bool named)
{
    char resolved[PATH_MAX] = {};
    int ret = Checked(path, resolved);
    if (ret == 0) {
        ret = KvoCamCommonParseFile(h, resolved);
    }
    if (ret != 0) {
        if (named) {
            MEDIA_LOGE(kTag, "%s: Cam Common parse %s failed %d\n", func, path, ret);
        } else {
            MEDIA_LOGE(kTag, "Cam Common parse %s failed %d\n", path, ret);
        }
    }
    return ret;
}

}  // namespace

extern "C" {

MEDIA_ISP_API int MediaIspCalibLoadCalibration(MediaIspPort_s *IspPort, uint8_t Port, CamCommonHandle_t Handle)
{
    if (IspPort == nullptr) {
        return KVO_ERR_NULL_PTR;
    }
    MediaIspPort_s &p = *IspPort;
    p.OneJsonMode = false;
    char path[kPathRoom] = {};
    if (MediaIspCalibGetOneJson(&p, Port, path) == 0) {
        p.OneJsonMode = true;
    } else if (const int ret = MediaIspCalibGetCalib(&p, Port, path); ret != 0) {
        MEDIA_LOGE(kTag, "Get Calib  File Failed, ret is %d\n", ret);
        return ret;
    }
    int ret = Parse(&Handle, path, __func__, false);
    if (ret == 0) {
        ret = KvoCamCommonLoadCalibration(&Handle, p.CamDeviceHandle, CAM_COMMON_CALIB_MEMORY);
        if (ret != 0) {
            MEDIA_LOGE(kTag, "Cam Common load calibration failed %d for calib file: %s\n", ret, path);
        }
    }
    if (ret != 0) {
        MEDIA_LOGE(kTag, "load Calib File %s Failed, ret is %d\n", path, ret);
    }
    return ret;
}

MEDIA_ISP_API int MediaIspCalibLoadJsonControl(MediaIspEventDev_s *IspEventDev, uint8_t Port, CamCommonHandle_t Handle)
{
    MediaIspPort_s *pp = PortOf(IspEventDev, Port);
    if (pp == nullptr) {
        return IspEventDev == nullptr ? KVO_ERR_NULL_PTR : KVO_ERR_ILLEGAL_PARAM;
    }
    MediaIspPort_s &p = *pp;
    char manual[kPathRoom] = {};
    char automatic[kPathRoom] = {};
    if (const int ret = MediaIspCalibGetManuJson(&p, Port, manual); ret != 0) {
        MEDIA_LOGE(kTag, "%s: get manual json file failed, ret is %d\n", __func__, ret);
        return ret;
    }
    if (const int ret = MediaIspCalibGetAutoJson(&p, Port, automatic); ret != 0) {
        MEDIA_LOGE(kTag, "%s: get auto json file failed, ret is %d\n", __func__, ret);
        return ret;
    }
    int ret = 0;
    if (!p.OneJsonMode) {
        if ((ret = Parse(&Handle, manual, __func__, true)) != 0 || (ret = Parse(&Handle, automatic, __func__, true)) != 0) {
            return ret;
        }
    }
    if (IspEventDev->io_mode == 0 && (ret = KvoCamCommonSensorGetModeInfo(Handle, p.CamDeviceHandle)) != 0) {
        MEDIA_LOGE(kTag, "%s: Cam Common update sensor info failed %d\n", __func__, ret);
        return ret;
    }
    if ((ret = KvoCamCommonPipelineLoadConfig(Handle, p.CamDeviceHandle)) != 0) {
        MEDIA_LOGE(kTag, "%s: Cam Common load pipeline config failed %d\n", __func__, ret);
        return ret;
    }
    if ((ret = KvoCamCommonConfigureAutoCtrl(Handle, p.CamDeviceHandle)) != 0) {
        MEDIA_LOGE(kTag, "CamCommon configure auto control work mode failed, ret is %d\n", ret);
        return ret;
    }
    CamDeviceModuleAutoCtrlConfig_t mode{};
    if ((ret = KvoCamDeviceModuleAutoCtrlGetConfig(p.CamDeviceHandle, &mode)) != 0) {
        MEDIA_LOGE(kTag, "CamDevice get auto control work mode failed, ret is %d\n", ret);
        return ret;
    }
    MEDIA_LOGI(kTag, "CamDevice get auto control work mode: %d\n", static_cast<int>(mode.workMode));
    return 0;
}

MEDIA_ISP_API int MediaIspDeviceLoadCalib(MediaIspEventDev_s *IspEventDev, uint8_t Port, void *)
{
    MediaIspPort_s *pp = PortOf(IspEventDev, Port);
    if (pp == nullptr) {
        return IspEventDev == nullptr ? KVO_ERR_NULL_PTR : KVO_ERR_ILLEGAL_PARAM;
    }
    MediaIspPort_s &p = *pp;
    // The paths come from the driver's configuration text; a port without one keeps its own.
    if (MediaIspCalibLoadIspConfig(&p, Port) != 0) {
        MEDIA_LOGI(kTag, "%s Port %d keeps its configured paths\n", __func__, Port);
    }
    DropCommon(p);
    int ret = KvoCamCommonCreate(&p.CamCommon, CAM_COMMON_MODE_CALIBRATION);
    if (ret != 0) {
        MEDIA_LOGE(kTag, "%s Port %d create cam common failed, ret is %d \n", __func__, Port, ret);
        ret = KVO_ERR_ILLEGAL_PARAM;
    } else if ((ret = MediaIspCalibLoadCalibration(&p, Port, p.CamCommon)) != 0) {
        MEDIA_LOGE(kTag, "%s Port %d load calibration failed, ret is %d\n", __func__, Port, ret);
    }
    if (ret != 0) {
        DropCommon(p);
    }
    return ret;
}

MEDIA_ISP_API int MediaIspDeviceLoadJson(MediaIspEventDev_s *IspEventDev, uint8_t Port, void *)
{
    MediaIspPort_s *pp = PortOf(IspEventDev, Port);
    if (pp == nullptr) {
        return IspEventDev == nullptr ? KVO_ERR_NULL_PTR : KVO_ERR_ILLEGAL_PARAM;
    }
    MediaIspPort_s &p = *pp;
    uint32_t lib = 0;
    int ret = KvoCamDeviceRegisterAeLib(p.CamDeviceHandle, &lib);
    if (ret != 0) {
        MEDIA_LOGE(kTag, "CamDevice register ae failed, ret is %d\n", ret);
    } else if ((ret = KvoCamDeviceRegisterAwbLib(p.CamDeviceHandle, &lib)) != 0) {
        MEDIA_LOGE(kTag, "CamDevice register awb failed, ret is %d\n", ret);
    }
    if (ret != 0) {
        MEDIA_LOGE(kTag, "CamDevice register 3a lib failed, ret is %d\n", KVO_ERR_ILLEGAL_PARAM);
        DropCommon(p);
        return ret;
    }
    if (IspEventDev->io_mode != 0) {
        DropCommon(p);
        if (KvoCamCommonCreate(&p.CamCommon, CAM_COMMON_MODE_JSON) != 0) {
            p.CamCommon = 0;
            MEDIA_LOGE(kTag, "CamDevice create camcommon failed, ret is %d\n", KVO_ERR_ILLEGAL_PARAM);
            return KVO_ERR_ILLEGAL_PARAM;
        }
    } else if (p.CamCommon == 0) {
        // No calibration load went before: nothing was parsed to apply.
        MEDIA_LOGE(kTag, "CamDevice load json control failed, ret is %d\n", KVO_ERR_NOTREADY);
        return KVO_ERR_NOTREADY;
    }
    ret = MediaIspCalibLoadJsonControl(IspEventDev, Port, p.CamCommon);
    if (ret != 0) {
        MEDIA_LOGE(kTag, "CamDevice load json control failed, ret is %d\n", ret);
    }
    DropCommon(p);
    return ret;
}

MEDIA_ISP_API int MediaIspDeviceLoadFusa(MediaIspEventDev_s *IspEventDev, uint8_t Port, uint8_t Channel, void *Data)
{
    MediaIspPort_s *pp = PortOf(IspEventDev, Port);
    if (pp == nullptr) {
        return IspEventDev == nullptr ? KVO_ERR_NULL_PTR : KVO_ERR_ILLEGAL_PARAM;
    }
    // A channel is a bit of the 8-bit mask of the port's four paths.
    if (Channel >= MEDIA_ISP_PATH_MAX) {
        MEDIA_LOGE(kTag, "%s Port %d channel %d out of range\n", __func__, Port, Channel);
        return KVO_ERR_ILLEGAL_PARAM;
    }
    MediaIspPort_s &p = *pp;
    int ret;
    if (p.PathMask == 0) {
        if (Data == nullptr) {
            return KVO_ERR_NULL_PTR;
        }
        std::memcpy(p.FusaJson, Data, sizeof p.FusaJson);
        p.FusaJson[sizeof p.FusaJson - 1] = '\0';
        if (p.FusaJson[0] == '\0') {
            MEDIA_LOGE(kTag, "%s empty Fusa json path\n", __func__);
            return KVO_ERR_UNEXIST;
        }
        if ((ret = MediaIspParseFusaParam(&p)) != 0) {
            MEDIA_LOGE(kTag, "CamDevice parse Fusa failed, ret is %d\n", ret);
            return ret;
        }
        if ((ret = MediaIspLoadFusaConfig(&p)) != 0) {
            MEDIA_LOGE(kTag, "CamDevice load Fusa failed, ret is %d\n", ret);
            return ret;
        }
    }
    const uint8_t bit = static_cast<uint8_t>(1u << Channel);
    if ((p.PathMask & bit) == 0) {
        const uint8_t mask = p.PathMask | bit;
        if ((ret = MediaIspFusaTimeoutEnable(&p, mask)) != 0) {
            MEDIA_LOGE(kTag, "CamDevice set fusa timeout enable failed, ret is %d\n", ret);
            return ret;
        }
        if (p.PathMask == 0 && (ret = MediaIspFusaRegisterEventCallback(&p)) != 0) {
            MEDIA_LOGE(kTag, "CamDevice register callback failed, ret is %d\n", ret);
            return ret;
        }
        p.PathMask = mask;
    }
    return 0;
}

MEDIA_ISP_API int MediaIspDeviceStopFusa(MediaIspEventDev_s *IspEventDev, uint8_t Port, uint8_t)
{
    MediaIspPort_s *pp = PortOf(IspEventDev, Port);
    if (pp == nullptr) {
        return IspEventDev == nullptr ? KVO_ERR_NULL_PTR : KVO_ERR_ILLEGAL_PARAM;
    }
    MediaIspPort_s &p = *pp;
    if (p.PathMask == 0) {
        return 0;
    }
    if (const int ret = MediaIspFusaStop(&p); ret != 0) {
        MEDIA_LOGE(kTag, "CamDevice stop Fusa failed, ret is %d\n", ret);
    }
    if (const int ret = MediaIspFusaDeRegisterEventCallback(&p); ret != 0) {
        MEDIA_LOGE(kTag, "CamDevice deregister event callback Fusa failed, ret is %d\n", ret);
        return ret;
    }
    MediaIspFusaFree(&p);
    p.PathMask = 0;
    return 0;
}

}  // extern "C"
