// Every control handler over any control id, data size and data, against a recording
// camera-device client whose records and failing call come from the input too. Input: byte 0
// direction and failing call, byte 1 block, byte 2 id within the block, bytes 3..6 DataSize,
// then the control data (the rest also seeds the device's records). Controls go through a
// context's port, so the sensor block gets its port number; its configuration text is absent.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz_support.h"
#include "media_isp.h"
#include "ovra_tesk_uapi.h"
#include "recording_cam_device.h"

namespace {

struct Quiet {
    Quiet()
    {
        setenv("ISP_LOG_LEVEL", "0", 1);
        setenv("TALVERN_PROCFS_DIR", "/nonexistent/talvern-fuzz", 1);
    }
} quiet;

const uint32_t kBases[] = {ISP_CID_2DNR_BASE, ISP_CID_BLS_BASE, ISP_CID_CCM_BASE, ISP_CID_CPD_BASE, ISP_CID_DG_BASE,
                           ISP_CID_AE_BASE,   ISP_CID_BASE_BASE, ISP_CID_AWB_BASE, ISP_CID_EXP_BASE, ISP_CID_GC_BASE,
                           ISP_CID_GE_BASE,   ISP_CID_LSC_BASE,  ISP_CID_WB_BASE,  ISP_CID_HIST64_BASE, ISP_CID_HIST256_BASE,
                           ISP_CID_DPCC_BASE, ISP_CID_CPROC_BASE, ISP_CID_DMSC_BASE, ISP_CID_EE_BASE, ISP_CID_GTM_BASE,
                           ISP_CID_RGBIR_BASE, ISP_CID_WDR_BASE, ISP_CID_SENSOR_BASE};
const char *const kFailing[] = {"",
                                "KvoCamDevice2DnrGetConfig",
                                "KvoCamDeviceBlsSetConfig",
                                "KvoCamDeviceCcmGetStatus",
                                "KvoCamDeviceCpdSetConfig",
                                "KvoCamDeviceBlsGetBitWidth",
                                "KvoCamDeviceAeGetRoi",
                                "KvoCamDeviceAwbSetConfig",
                                "KvoCamDeviceExpV2GetMeasureWindow",
                                "KvoCamDeviceReadRegister",
                                "KvoCamDeviceGcGetConfig",
                                "KvoCamDeviceHist256GetStatistic",
                                "KvoCamDeviceSensorGetRegister",
                                "KvoCamDeviceSensorGetNumber"};

template <class R>
void Seed(R &record, const uint8_t *data, size_t size)
{
    std::memcpy(&record, data, size < sizeof record ? size : sizeof record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 7) {
        return 0;
    }
    RecordingCamDevice &dev = g_camDevice;
    dev.Reset();
    const bool set = (data[0] & 1) != 0;
    dev.failCall = kFailing[(data[0] >> 1) % std::size(kFailing)];
    uint32_t dataSize;
    std::memcpy(&dataSize, data + 3, 4);
    dataSize %= MEDIA_CTRL_DATA_MAX + 64;  // also beyond the control data
    const uint8_t *payload = data + 7;
    const size_t payloadSize = size - 7;
    Seed(dev.nr2dConfig, payload, payloadSize);
    Seed(dev.nr2dStatus, payload, payloadSize);
    Seed(dev.blsConfig, payload, payloadSize);
    Seed(dev.ccmConfig, payload, payloadSize);
    Seed(dev.cpdStatus, payload, payloadSize);
    Seed(dev.aeRoi, payload, payloadSize);
    Seed(dev.awbConfig, payload, payloadSize);
    Seed(dev.aeTable, payload, payloadSize);
    Seed(dev.gcConfig, payload, payloadSize);
    Seed(dev.lscStatus, payload, payloadSize);
    Seed(dev.hist64Bins, payload, payloadSize);
    // Up to 15 sensor drivers: one more than the control data holds.
    dev.sensorDrivers.resize(payloadSize != 0 ? payload[0] % 16 : 0);

    auto attr = std::make_unique<MediaCtrlAttr_s>();
    std::memset(attr.get(), 0, sizeof *attr);
    attr->Cid = kBases[data[1] % std::size(kBases)] + data[2];
    attr->DataSize = dataSize;
    std::memcpy(attr->CtrlData, payload, payloadSize < MEDIA_CTRL_DATA_MAX ? payloadSize : MEDIA_CTRL_DATA_MAX);
    auto before = std::make_unique<MediaCtrlAttr_s>(*attr);

    alignas(8) uint8_t handle[64] = {};
    auto ctx = std::make_unique<MediaIspEventDev_s>();
    const uint32_t portNo = (data[0] >> 5) & 3;
    ctx->IspPorts[portNo].CamDeviceHandle = handle;
    ctx->IspPorts[portNo].CameraConnectRefCnt = data[0] >> 7;
    const int ret = set ? MediaIspDeviceSetCtrl(ctx.get(), portNo, attr.get())
                        : MediaIspDeviceGetCtrl(ctx.get(), portNo, attr.get());
    // A sensor get whose reload or register read failed still answers what it has.
    const bool answersOnFailure = !set && ret == KVO_ERR_NOTREADY && (attr->Cid & ~0xffu) == ISP_CID_SENSOR_BASE;
    // The exposure block passes a failed read's own result; a selector out of range answers 4.
    FUZZ_CHECK(ret == 0 || ret == KVO_ERR_NOT_SUPPORT || ret == KVO_ERR_NOMEM || ret == KVO_ERR_NOTREADY ||
               ret == KVO_ERR_ILLEGAL_PARAM || ret == dev.failResult);
    FUZZ_CHECK(attr->Cid == before->Cid && attr->DataSize == before->DataSize);
    if (set || (ret != 0 && !answersOnFailure)) {
        // A set or a refused get leaves the control data as it came.
        FUZZ_CHECK(std::memcmp(attr->CtrlData, before->CtrlData, MEDIA_CTRL_DATA_MAX) == 0);
    }
    if (dataSize > MEDIA_CTRL_DATA_MAX) {
        FUZZ_CHECK(ret == KVO_ERR_NOMEM && dev.calls.empty());
    }
    return 0;
}
