// The digital-gain block's controls: the gains travel as fixed point with step 256.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceDgConfig_t;
using St = CamDeviceDgStatus_t;

#define CFG_(member) Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, member, float, 1), Enc::Fixed, 256, true, false
#define ST_(member) Kind::StatusField, kGet, MEDIA_ISP_FIELD(St, member, float, 1), Enc::Fixed, 256, true, false

constexpr Row kDgRows[] = {
    {0x00, "isp_dg_enable", Kind::Switch, kBoth, MEDIA_ISP_FIELD(St, enable, uint32_t, 1), Enc::Raw, 0, false, false},
    {0x01, "isp_dg_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    {0x02, "isp_dg_manu_b_gain", CFG_(manualCfg.digitalGainB)},
    {0x03, "isp_dg_manu_gb_gain", CFG_(manualCfg.digitalGainGb)},
    {0x04, "isp_dg_manu_gr_gain", CFG_(manualCfg.digitalGainGr)},
    {0x05, "isp_dg_manu_r_gain", CFG_(manualCfg.digitalGainR)},
    {0x06, "isp_dg_stat_b_gain", ST_(currentCfg.digitalGainB)},
    {0x07, "isp_dg_stat_gb_gain", ST_(currentCfg.digitalGainGb)},
    {0x08, "isp_dg_stat_gr_gain", ST_(currentCfg.digitalGainGr)},
    {0x09, "isp_dg_stat_r_gain", ST_(currentCfg.digitalGainR)},
    {0x10, "isp_dg_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
    {0x11, "isp_dg_all_status", Kind::AllStatus, kGet, 0, 1, sizeof(St), Enc::Raw, 0, false, false},
};

#undef CFG_
#undef ST_

}  // namespace

extern const Block kDgBlock;
const Block kDgBlock = {
    "MEDIA_ISP_DG_CTRL_V1", "dg", "ISP_CID_DG_BASE", ISP_CID_DG_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceDgEnable, KvoCamDeviceDgDisable, nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(Dg, Cfg, St), nullptr, kDgRows,
};

}  // namespace media_isp

MEDIA_ISP_CTRL_ENTRIES(Dg, media_isp::kDgBlock)
