// The per-ISP context: created with its four port records and the listener thread, published
// in g_IspEvent once the listener runs; destroyed listener first.
#include <cstdio>

#include "media_hal_log.h"
#include "media_isp.h"
#include "snapctl.h"
#include "sub_module/fusa/media_isp_fusa_ctrl.h"

extern "C" {
MEDIA_ISP_API MediaIspEventDev_s *g_IspEvent[MEDIA_ISP_EVENT_MAX];
MEDIA_ISP_API uint32_t g_instance_id;
}

namespace {

constexpr const char *kTag = "ISP_MEDIA_ISP_EVENT";
constexpr uint32_t kPadsPerPort = 5;
constexpr unsigned kHandleBytes = 64;
constexpr unsigned kStartPollUs = 10;

// The driver names its sub-device "ovra-isp-subdev-tesk.<isp>".
int DevIdOfName(const char *name)
{
    int id = 0;
    char end = 0;
    if (std::sscanf(name, "ovra-isp-subdev-tesk.%d%c", &id, &end) == 1 && id >= 0 && id < MEDIA_ISP_EVENT_MAX) {
        return id;
    }
    return 0;
}

void Publish(int devId, MediaIspEventDev_s *ctx)
{
    __atomic_store_n(&g_IspEvent[devId], ctx, __ATOMIC_RELEASE);
}

// Ends the listener (if one runs) before anything it uses goes. A listener that never ran
// left no thread attributes behind (its start undid them).
void StopListener(MediaIspEventDev_s *ctx)
{
    if (MediaThreadStatusGet(ctx) == MEDIA_THREAD_STOPPED) {
        return;
    }
    MediaThreadStatusSet(ctx, MEDIA_THREAD_STOPPED);
    // Joined even when it has ended on its own, so no thread is left unjoined.
    os_destroy_thread(&ctx->Pthread);
    os_pthread_attr_destroy(&ctx->PthreadAttr);
}

int StartListener(MediaIspEventDev_s *ctx, MediaEntityAttr_s *entity)
{
    os_pthread_attr_init(&ctx->PthreadAttr);
    MediaThreadStatusSet(ctx, MEDIA_THREAD_PREPARE);
    const int rc = os_create_thread(&ctx->Pthread, &ctx->PthreadAttr, MediaIspHalEventListenThread, entity);
    if (rc != 0) {
        os_pthread_attr_destroy(&ctx->PthreadAttr);
        MediaThreadStatusSet(ctx, MEDIA_THREAD_STOPPED);
        MEDIA_LOGE(kTag, "Create %s listen thread failed, ret is %d\n", entity->Name, rc);
        MEDIA_LOGE(kTag, "%s start listen failed, ret is %d\n", entity->Name, rc);
        MediaIspHalDestroy(entity);
        return rc;
    }
    while (MediaThreadStatusGet(ctx) == MEDIA_THREAD_PREPARE) {
        os_usleep(kStartPollUs);
    }
    if (MediaThreadStatusGet(ctx) != MEDIA_THREAD_RUNNING) {
        os_destroy_thread(&ctx->Pthread);
        os_pthread_attr_destroy(&ctx->PthreadAttr);
        MediaThreadStatusSet(ctx, MEDIA_THREAD_STOPPED);
        MEDIA_LOGE(kTag, "%s start listen failed, ret is %d\n", entity->Name, KVO_ERR_NOTREADY);
        MediaIspHalDestroy(entity);
        return KVO_ERR_NOTREADY;
    }
    return 0;
}

}  // namespace

extern "C" MEDIA_ISP_API int MediaIspEventCreate(MediaEntityAttr_s *MediaEntity)
{
    if (MediaEntity == nullptr) {
        return KVO_ERR_NULL_PTR;
    }
    auto *ctx = static_cast<MediaIspEventDev_s *>(os_malloc(sizeof(MediaIspEventDev_s)));
    if (ctx == nullptr) {
        MEDIA_LOGE(kTag, "%s alloc isp event failed\n", MediaEntity->Name);
        return KVO_ERR_NOMEM;
    }
    os_memset(ctx, 0, sizeof *ctx);
    MediaEntity->EventModule.Private = ctx;
    MediaEntity->EventModule.MediaEventProcess = MediaIspEventProcess;

    for (uint32_t i = 0; i < MediaEntity->PadsCount && MediaEntity->Pads != nullptr; ++i) {
        const MediaPadAttr_s &pad = MediaEntity->Pads[i];
        const uint32_t port = pad.Index / kPadsPerPort;
        if (pad.RemotePad != nullptr && port < MEDIA_ISP_PORT_MAX) {
            ctx->PortsMask |= 1u << port;
        }
    }
    for (MediaIspPort_s &port : ctx->IspPorts) {
        os_create_mutex(&port.MainLock);
        port.CamDeviceHandle = os_malloc(kHandleBytes);
        if (port.CamDeviceHandle == nullptr) {
            // Destroy releases the ports that hold a handle, with their locks.
            os_destroy_mutex(&port.MainLock);
            MEDIA_LOGE(kTag, "Alloc memory for camdevice handle failed.\n");
            return KVO_ERR_NOMEM;
        }
        os_memset(port.CamDeviceHandle, 0, kHandleBytes);
    }
    ctx->DevId = DevIdOfName(MediaEntity->Name);
    ctx->MediaEntity = MediaEntity;

    int ret = MediaIspHalCreate(MediaEntity);
    if (ret != 0) {
        MEDIA_LOGE(kTag, "%s create hal failed, ret is %d\n", MediaEntity->Name, ret);
        return ret;
    }
    ret = StartListener(ctx, MediaEntity);
    if (ret != 0) {
        return ret;
    }
    if (ctx->DevId < 0 || ctx->DevId >= MEDIA_ISP_EVENT_MAX) {
        MEDIA_LOGE(kTag, "%s isp id %d beyond the %d contexts\n", MediaEntity->Name, ctx->DevId, MEDIA_ISP_EVENT_MAX);
        return KVO_ERR_INVALID_DEVID;
    }
    Publish(ctx->DevId, ctx);
    return 0;
}

extern "C" MEDIA_ISP_API int MediaIspEventDestroy(MediaEntityAttr_s *MediaEntity)
{
    if (MediaEntity == nullptr) {
        return KVO_ERR_NULL_PTR;
    }
    auto *ctx = static_cast<MediaIspEventDev_s *>(MediaEntity->EventModule.Private);
    if (ctx == nullptr) {
        return 0;
    }
    StopListener(ctx);
    for (MediaIspPort_s &port : ctx->IspPorts) {
        // What a load left behind: a handle whose JSON load never came, a safety record.
        if (port.CamCommon != 0) {
            KvoCamCommonDestroy(&port.CamCommon);
        }
        MediaIspFusaFree(&port);
        if (port.CamDeviceHandle != nullptr) {
            os_destroy_mutex(&port.MainLock);
            os_free(port.CamDeviceHandle);
            port.CamDeviceHandle = nullptr;
        }
    }
    MediaIspHalDestroy(MediaEntity);
    if (ctx->DevId >= 0 && ctx->DevId < MEDIA_ISP_EVENT_MAX) {
        MediaIspEventDev_s *expected = ctx;
        __atomic_compare_exchange_n(&g_IspEvent[ctx->DevId], &expected, nullptr, false, __ATOMIC_ACQ_REL,
                                    __ATOMIC_ACQUIRE);
    }
    // The entity outlives the context: leave it nothing that points at freed memory.
    MediaEntity->EventModule.Private = nullptr;
    MediaEntity->EventModule.MediaEventProcess = nullptr;
    os_free(ctx);
    return 0;
}
