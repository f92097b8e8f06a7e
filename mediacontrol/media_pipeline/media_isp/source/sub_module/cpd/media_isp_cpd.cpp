// The companding block's controls: the expansion only, every configuration call naming it.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceCpdConfig_t;
using St = CamDeviceCpdStatus_t;

int GetConfig(CamDeviceHandle_t h, void *record)
{
    return KvoCamDeviceCpdGetConfig(h, CAMDEV_CPD_TYPE_EXPAND, static_cast<Cfg *>(record));
}

int SetConfig(CamDeviceHandle_t h, void *record)
{
    return KvoCamDeviceCpdSetConfig(h, CAMDEV_CPD_TYPE_EXPAND, static_cast<Cfg *>(record));
}

#define CFG_(member, Elem, cnt) Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, member, Elem, cnt), Enc::Raw, 0, false, false
#define ST_(member, Elem, cnt) Kind::StatusField, kGet, MEDIA_ISP_FIELD(St, member, Elem, cnt), Enc::Raw, 0, false, false

constexpr Row kCpdRows[] = {
    {0x00, "isp_cpd_enable", Kind::Switch, kBoth, MEDIA_ISP_FIELD(St, enable, uint32_t, 1), Enc::Raw, 0, false, false},
    {0x01, "isp_cpd_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    {0x02, "isp_cpd_curve_x", CFG_(expandCfg.expandCurveX, uint32_t, 64)},
    {0x03, "isp_cpd_curve_y", CFG_(expandCfg.expandCurveY, uint32_t, 64)},
    {0x04, "isp_cpd_use_out_y_curve", CFG_(expandCfg.expandUseOutYcurve, uint32_t, 1)},
    {0x05, "isp_cpd_stat_curve_x", ST_(currentCfg.expandCurveX, uint32_t, 64)},
    {0x06, "isp_cpd_stat_curve_y", ST_(currentCfg.expandCurveY, uint32_t, 64)},
    {0x07, "isp_cpd_stat_use_out_y_curve", ST_(currentCfg.expandUseOutYcurve, uint32_t, 1)},
    {0x10, "isp_cpd_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
    {0x11, "isp_cpd_all_status", Kind::AllStatus, kGet, 0, 1, sizeof(St), Enc::Raw, 0, false, false},
};

#undef CFG_
#undef ST_

}  // namespace

extern const Block kCpdBlock;
const Block kCpdBlock = {
    "MEDIA_ISP_CPD_CTRL_V1", "cpd", "ISP_CID_CPD_BASE", ISP_CID_CPD_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceCpdExpandEnable, KvoCamDeviceCpdExpandDisable, nullptr, nullptr, KvoCamDeviceCpdReset, GetConfig,
    SetConfig, RecordAdapter<St, KvoCamDeviceCpdExpandGetStatus>, nullptr, kCpdRows,
};

}  // namespace media_isp

MEDIA_ISP_CTRL_ENTRIES(Cpd, media_isp::kCpdBlock)
