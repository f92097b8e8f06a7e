// The event processor: one row per media event the service serves; the others answer 9.
#include "media_hal_log.h"
#include "media_isp.h"

namespace {

constexpr const char *kTag = "ISP_MEDIA_ISP_EVENT";
constexpr uint32_t kPadsPerPort = 5;

// What an event tells of the driver's connection of the port's camera, which the sensor
// controls refuse sets during: the driver loads the calibration before it connects, the tuning
// right after (and disconnects when that load fails), and posts the safety stop at every
// disconnect, with safety settings or without.
enum class Camera : uint8_t { kAsBefore, kConnectedWhenServed, kDisconnected };

struct EventRow {
    int event;
    const char *name;
    int (*serve)(MediaIspEventDev_s *ctx, uint32_t port, int chn, void *data);
    Camera camera = Camera::kAsBefore;
};

int SetCtrl(MediaIspEventDev_s *ctx, uint32_t port, int, void *data)
{
    return MediaIspDeviceSetCtrl(ctx, port, static_cast<MediaCtrlAttr_s *>(data));
}

int GetCtrl(MediaIspEventDev_s *ctx, uint32_t port, int, void *data)
{
    return MediaIspDeviceGetCtrl(ctx, port, static_cast<MediaCtrlAttr_s *>(data));
}

int LoadCalib(MediaIspEventDev_s *ctx, uint32_t port, int, void *data)
{
    return MediaIspDeviceLoadCalib(ctx, static_cast<uint8_t>(port), data);
}

int LoadJson(MediaIspEventDev_s *ctx, uint32_t port, int, void *data)
{
    return MediaIspDeviceLoadJson(ctx, static_cast<uint8_t>(port), data);
}

// The sink pad has no channel (-1): no bit of the path mask to arm.
int LoadFusa(MediaIspEventDev_s *ctx, uint32_t port, int chn, void *data)
{
    if (chn < 0 || chn >= MEDIA_ISP_PATH_MAX) {
        return KVO_ERR_ILLEGAL_PARAM;
    }
    return MediaIspDeviceLoadFusa(ctx, static_cast<uint8_t>(port), static_cast<uint8_t>(chn), data);
}

int StopFusa(MediaIspEventDev_s *ctx, uint32_t port, int chn, void *)
{
    return MediaIspDeviceStopFusa(ctx, static_cast<uint8_t>(port), static_cast<uint8_t>(chn < 0 ? 0 : chn));
}

constexpr EventRow kEvents[] = {
    {MEDIA_EID_S_CTRL, "MEDIA_EID_S_CTRL", SetCtrl},
    {MEDIA_EID_G_CTRL, "MEDIA_EID_G_CTRL", GetCtrl},
    {MEDIA_EID_LOAD_CALIB, "MEDIA_EID_LOAD_CALIB", LoadCalib, Camera::kDisconnected},
    {MEDIA_EID_LOAD_JSON, "MEDIA_EID_LOAD_JSON", LoadJson, Camera::kConnectedWhenServed},
    {MEDIA_EID_LOAD_FUSA, "MEDIA_EID_LOAD_FUSA", LoadFusa},
    {MEDIA_EID_STOP_FUSA, "MEDIA_EID_STOP_FUSA", StopFusa, Camera::kDisconnected},
};

void Follow(MediaIspEventDev_s *ctx, uint32_t port, Camera camera, int ret)
{
    if (ctx == nullptr || port >= MEDIA_ISP_PORT_MAX || camera == Camera::kAsBefore) {
        return;
    }
    ctx->IspPorts[port].CameraConnectRefCnt = camera == Camera::kConnectedWhenServed && ret == 0 ? 1 : 0;
}

}  // namespace

extern "C" MEDIA_ISP_API int MediaIspEventProcess(MediaPadAttr_s *Pad, int EventId, void *Data)
{
    if (Pad == nullptr || Pad->Entity == nullptr) {
        return KVO_ERR_NULL_PTR;
    }
    auto *ctx = static_cast<MediaIspEventDev_s *>(Pad->Entity->EventModule.Private);
    const uint32_t port = Pad->Index / kPadsPerPort;
    const int chn = static_cast<int>(Pad->Index % kPadsPerPort) - 1;
    const char *node = Pad->Entity->DevName;
    const EventRow *row = nullptr;
    for (const EventRow &r : kEvents) {
        if (r.event == EventId) {
            row = &r;
        }
    }
    int ret;
    if (row == nullptr) {
        MEDIA_LOGI(kTag, "%s Port %d Chn %d Receive Event Unknown\n", node, static_cast<int>(port), chn);
        ret = KVO_ERR_NOT_SUPPORT;
    } else {
        MEDIA_LOGI(kTag, "%s Port %d Chn %d Receive Event %s\n", node, static_cast<int>(port), chn, row->name);
        ret = row->serve(ctx, port, chn, Data);
        Follow(ctx, port, row->camera, ret);
    }
    if (ret != 0) {
        MEDIA_LOGE(kTag, "%s Port %d Chn %d Event Return Error\n", node, static_cast<int>(port), chn);
    }
    return ret;
}
