// Control dispatch: one row per custom-control block of the block list; a block without
// handlers yet answers 9.
#include <array>

#include "isp_block_list.h"
#include "media_hal_log.h"
#include "media_isp.h"
#include "ovra_tesk_uapi.h"

namespace {

using Handler = int (*)(MediaIspPort_s *, MediaCtrlAttr_s *);

struct Served {
    IspBlockId_e block;
    Handler set, get;
};

constexpr Served kServed[] = {
    {ISP_BLOCK_AE, MediaIspAeSetCtrl, MediaIspAeGetCtrl},
    {ISP_BLOCK_AWB, MediaIspAwbSetCtrl, MediaIspAwbGetCtrl},
    {ISP_BLOCK_2DNR, MediaIsp2DnrSetCtrl, MediaIsp2DnrGetCtrl},
    {ISP_BLOCK_BLS, MediaIspBlsSetCtrl, MediaIspBlsGetCtrl},
    {ISP_BLOCK_CCM, MediaIspCcmSetCtrl, MediaIspCcmGetCtrl},
    {ISP_BLOCK_CPD, MediaIspCpdSetCtrl, MediaIspCpdGetCtrl},
    {ISP_BLOCK_DG, MediaIspDgSetCtrl, MediaIspDgGetCtrl},
    {ISP_BLOCK_EXPV2, MediaIspExpSetCtrl, MediaIspExpGetCtrl},
    {ISP_BLOCK_GC, MediaIspGcSetCtrl, MediaIspGcGetCtrl},
    {ISP_BLOCK_GE, MediaIspGeSetCtrl, MediaIspGeGetCtrl},
    {ISP_BLOCK_HIST256, MediaIspHist256SetCtrl, MediaIspHist256GetCtrl},
    {ISP_BLOCK_HIST64, MediaIspHist64SetCtrl, MediaIspHist64GetCtrl},
    {ISP_BLOCK_LSC, MediaIspLscSetCtrl, MediaIspLscGetCtrl},
    {ISP_BLOCK_WB, MediaIspWbSetCtrl, MediaIspWbGetCtrl},
    {ISP_BLOCK_CPROC, MediaIspCprocSetCtrl, MediaIspCprocGetCtrl},
    {ISP_BLOCK_DPCC, MediaIspDpccSetCtrl, MediaIspDpccGetCtrl},
    {ISP_BLOCK_DMSC, MediaIspDmscSetCtrl, MediaIspDmscGetCtrl},
    {ISP_BLOCK_EE, MediaIspEeSetCtrl, MediaIspEeGetCtrl},
    {ISP_BLOCK_GTM, MediaIspGtmSetCtrl, MediaIspGtmGetCtrl},
    {ISP_BLOCK_RGBIR, MediaIspRgbirSetCtrl, MediaIspRgbirGetCtrl},
    {ISP_BLOCK_WDR, MediaIspWdrSetCtrl, MediaIspWdrGetCtrl},
};

// Register access is no ISP block: its control block is served beside the list.
constexpr uint32_t kBaseRegCtrlBlock = (ISP_CID_BASE_BASE - ISP_CID_BLOCK(0)) >> 8;

struct DispatchRow {
    uint32_t ctrlBlock = ISP_BLOCK_NO_CTRL;
    Handler set = nullptr, get = nullptr;
};

constexpr std::array<DispatchRow, ISP_BLOCK_COUNT> BuildRows()
{
    std::array<DispatchRow, ISP_BLOCK_COUNT> rows{};
    const uint32_t ctrl[] = {
#define ISP_DISPATCH_CTRL_(block, Name, word, config, status, enableBit, ctrlBlock, version) ctrlBlock,
        ISP_BLOCK_LIST(ISP_DISPATCH_CTRL_)
#undef ISP_DISPATCH_CTRL_
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].ctrlBlock = ctrl[i];
    }
    for (const Served &s : kServed) {
        rows[s.block].set = s.set;
        rows[s.block].get = s.get;
    }
    return rows;
}

constexpr auto kRows = BuildRows();

}  // namespace

extern "C" MEDIA_ISP_API int MediaIspCtrlDispatch(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr, int Set)
{
    if (IspPort == nullptr || IspCtrlAttr == nullptr) {
        return KVO_ERR_NULL_PTR;
    }
    // Handlers trust DataSize: one beyond the control record is refused here.
    if (IspCtrlAttr->DataSize > MEDIA_CTRL_DATA_MAX) {
        MEDIA_LOGE("MEDIA_ISP_EVENT", "%s: ctrl data size %u above %u\n", __func__, IspCtrlAttr->DataSize,
                   static_cast<unsigned>(MEDIA_CTRL_DATA_MAX));
        return KVO_ERR_NOMEM;
    }
    const uint32_t cid = IspCtrlAttr->Cid;
    if (cid >= ISP_CID_BLOCK(0)) {
        const uint32_t n = (cid - ISP_CID_BLOCK(0)) >> 8;
        if (n == kBaseRegCtrlBlock) {
            return Set != 0 ? MediaIspBaseRegSetCtrl(IspPort, IspCtrlAttr) : MediaIspBaseRegGetCtrl(IspPort, IspCtrlAttr);
        }
        for (const DispatchRow &row : kRows) {
            if (row.ctrlBlock == n) {
                Handler h = Set != 0 ? row.set : row.get;
                if (h != nullptr) {
                    return h(IspPort, IspCtrlAttr);
                }
                break;
            }
        }
    }
    MEDIA_LOGE("MEDIA_ISP_EVENT", "%s: cid 0x%08x not served\n", __func__, cid);
    return KVO_ERR_NOT_SUPPORT;
}

namespace {

using PortHandler = int (*)(MediaIspPort_s *, uint8_t, MediaCtrlAttr_s *);

// Blocks whose handlers also take the port number; only a context's dispatch knows it.
struct PortServed {
    uint32_t base;
    PortHandler set, get;
};

constexpr PortServed kPortServed[] = {
    {ISP_CID_SENSOR_BASE, MediaIspSensorSetCtrl, MediaIspSensorGetCtrl},
};

int Dispatch(MediaIspEventDev_s *ctx, uint32_t port, MediaCtrlAttr_s *attr, int set)
{
    // A size beyond the control record is refused by the block dispatch below.
    for (const PortServed &s : kPortServed) {
        if ((attr->Cid & ~0xffu) == s.base && attr->DataSize <= MEDIA_CTRL_DATA_MAX) {
            const auto n = static_cast<uint8_t>(port);
            return set != 0 ? s.set(&ctx->IspPorts[port], n, attr) : s.get(&ctx->IspPorts[port], n, attr);
        }
    }
    return MediaIspCtrlDispatch(&ctx->IspPorts[port], attr, set);
}

int DeviceCtrl(MediaIspEventDev_s *ctx, uint32_t port, MediaCtrlAttr_s *attr, int set, const char *func)
{
    if (ctx == nullptr || attr == nullptr) {
        return KVO_ERR_NULL_PTR;
    }
    // The port indexes the context's records: one from outside is checked first.
    if (port >= MEDIA_ISP_PORT_MAX) {
        MEDIA_LOGE("ISP_MEDIA_ISP_DEVICE", "%s: port %u out of range\n", func, port);
        return KVO_ERR_ILLEGAL_PARAM;
    }
    const int ret = Dispatch(ctx, port, attr, set);
    if (ret != 0) {
        MEDIA_LOGE("ISP_MEDIA_ISP_DEVICE", "%s process command id 0x%08x failed, ret is %d\n", func, attr->Cid, ret);
    }
    return ret;
}

}  // namespace

extern "C" MEDIA_ISP_API int MediaIspDeviceSetCtrl(MediaIspEventDev_s *IspEventDev, uint32_t Port,
                                                   MediaCtrlAttr_s *IspCtrlAttr)
{
    return DeviceCtrl(IspEventDev, Port, IspCtrlAttr, 1, __func__);
}

extern "C" MEDIA_ISP_API int MediaIspDeviceGetCtrl(MediaIspEventDev_s *IspEventDev, uint32_t Port,
                                                   MediaCtrlAttr_s *IspCtrlAttr)
{
    return DeviceCtrl(IspEventDev, Port, IspCtrlAttr, 0, __func__);
}
