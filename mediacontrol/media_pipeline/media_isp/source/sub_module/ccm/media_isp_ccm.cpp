// The colour-correction block's controls; the damping is its one fixed-point member.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceCcmConfig_t;
using St = CamDeviceCcmStatus_t;

#define CFG_(member, Elem, cnt) Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, member, Elem, cnt), Enc::Raw, 0, false, false
#define ST_(member, Elem, cnt) Kind::StatusField, kGet, MEDIA_ISP_FIELD(St, member, Elem, cnt), Enc::Raw, 0, false, false

constexpr Row kCcmRows[] = {
    {0x00, "isp_ccm_enable", Kind::Switch, kBoth, MEDIA_ISP_FIELD(St, enable, uint32_t, 1), Enc::Raw, 0, false, false},
    {0x01, "isp_ccm_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    {0x02, "isp_ccm_mode", CFG_(configMode, uint32_t, 1)},
    {0x03, "isp_ccm_auto_level", CFG_(autoCfg.autoLevel, uint8_t, 1)},
    {0x04, "isp_ccm_auto_gain", CFG_(autoCfg.gains, float, 20)},
    {0x05, "isp_ccm_auto_damping", Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, autoCfg.damping, float, 1), Enc::Fixed,
     100, true, false},
    {0x06, "isp_ccm_auto_strength", CFG_(autoCfg.strength, float, 20)},
    {0x07, "isp_ccm_manu_matrix", CFG_(manualCfg.ccMatrix, float, 9)},
    {0x08, "isp_ccm_manu_offset", CFG_(manualCfg.ccOffset, float, 3)},
    {0x09, "isp_ccm_stat_matrix", ST_(currentCfg.ccMatrix, float, 9)},
    {0x0a, "isp_ccm_stat_offset", ST_(currentCfg.ccOffset, float, 3)},
    {0x10, "isp_ccm_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
    {0x11, "isp_ccm_all_status", Kind::AllStatus, kGet, 0, 1, sizeof(St), Enc::Raw, 0, false, false},
};

#undef CFG_
#undef ST_

}  // namespace

extern const Block kCcmBlock;
const Block kCcmBlock = {
    "MEDIA_ISP_CCM_CTRL_V1_1", "ccm", "ISP_CID_CCM_BASE", ISP_CID_CCM_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceCcmEnable, KvoCamDeviceCcmDisable, nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(Ccm, Cfg, St), nullptr, kCcmRows,
};

}  // namespace media_isp

MEDIA_ISP_CTRL_ENTRIES(Ccm, media_isp::kCcmBlock)
