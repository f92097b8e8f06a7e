// The 2DNR block's controls: its rows and calls; the pattern serves them.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDevice2DnrConfig_t;
using St = CamDevice2DnrStatus_t;

#define CFG_(member, Elem, cnt) MEDIA_ISP_FIELD(Cfg, member, Elem, cnt)
#define ST_(member, Elem, cnt) MEDIA_ISP_FIELD(St, member, Elem, cnt)

// index, name, kind, dirs, field (offset, element size, count), encoding, step, signed, unchecked get
constexpr Row k2DnrRows[] = {
    {0x00, "isp_2dnr_enable", Kind::Switch, kBoth, ST_(enable, uint32_t, 1), Enc::Raw, 0, false, true},
    {0x01, "isp_2dnr_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    {0x02, "isp_2dnr_enable_luma", Kind::SubSwitch, kBoth, ST_(lumaEnable, uint32_t, 1), Enc::Raw, 0, false, true},
    {0x03, "isp_2dnr_mode", Kind::CfgField, kBoth, CFG_(configMode, uint32_t, 1), Enc::Raw, 0, false, false},
    {0x04, "isp_2dnr_auto_level", Kind::CfgField, kBoth, CFG_(autoCfg.autoLevel, uint8_t, 1), Enc::Raw, 0, false, false},
    {0x05, "isp_2dnr_auto_gain", Kind::CfgField, kBoth, CFG_(autoCfg.gain, float, 20), Enc::Raw, 0, false, false},
    {0x06, "isp_2dnr_auto_sigma", Kind::CfgField, kBoth, CFG_(autoCfg.sigma, float, 20), Enc::Raw, 0, false, false},
    {0x07, "isp_2dnr_auto_strength", Kind::CfgField, kBoth, CFG_(autoCfg.strength, uint8_t, 20), Enc::Raw, 0, false,
     false},
    {0x08, "isp_2dnr_auto_pre_gc_strength", Kind::CfgField, kBoth, CFG_(autoCfg.pregammaStrength, uint8_t, 20),
     Enc::Raw, 0, false, false},
    {0x0a, "isp_2dnr_auto_luma_curve_x", Kind::CfgField, kBoth, CFG_(autoCfg.lumaCurveX, uint16_t, 240), Enc::Raw, 0,
     false, false},
    {0x0b, "isp_2dnr_auto_luma_curve_y", Kind::CfgField, kBoth, CFG_(autoCfg.lumaCurveY, uint16_t, 240), Enc::Raw, 0,
     false, false},
    {0x0c, "isp_2dnr_manu_pre_gc_strength", Kind::CfgField, kBoth, CFG_(manualCfg.pregammaStrength, uint8_t, 1),
     Enc::Raw, 0, false, false},
    {0x0d, "isp_2dnr_manu_strength", Kind::CfgField, kBoth, CFG_(manualCfg.strength, uint8_t, 1), Enc::Raw, 0, false,
     false},
    {0x0e, "isp_2dnr_manu_sigma", Kind::CfgField, kBoth, CFG_(manualCfg.sigma, float, 1), Enc::Fixed, 10, true, false},
    {0x0f, "isp_2dnr_manu_sigma_range", Kind::CfgField, kBoth, CFG_(manualCfg.sigmaRange, uint8_t, 1), Enc::Raw, 0,
     false, false},
    {0x10, "isp_2dnr_manu_luma_curve_x", Kind::CfgField, kBoth, CFG_(manualCfg.curveCfg.lumaCurveX, uint16_t, 12),
     Enc::Raw, 0, false, false},
    {0x11, "isp_2dnr_manu_luma_curve_y", Kind::CfgField, kBoth, CFG_(manualCfg.curveCfg.lumaCurveY, uint16_t, 12),
     Enc::Raw, 0, false, false},
    {0x12, "isp_2dnr_sigma_offset", Kind::CfgField, kBoth, CFG_(manualCfg.sigmaOffset, uint16_t, 1), Enc::Widened, 0,
     false, false},
    {0x16, "isp_2dnr_stat_pre_gc_strength", Kind::StatusField, kGet, ST_(currentCfg.pregammaStrength, uint8_t, 1),
     Enc::Raw, 0, false, false},
    {0x17, "isp_2dnr_stat_strength", Kind::StatusField, kGet, ST_(currentCfg.strength, uint8_t, 1), Enc::Raw, 0, false,
     false},
    {0x18, "isp_2dnr_stat_sigma", Kind::StatusField, kGet, ST_(currentCfg.sigma, float, 1), Enc::Fixed, 10, true,
     false},
    {0x19, "isp_2dnr_stat_sigma_range", Kind::StatusField, kGet, ST_(currentCfg.sigmaRange, uint8_t, 1), Enc::Raw, 0,
     false, false},
    {0x1a, "isp_2dnr_stat_luma_curve_x", Kind::StatusField, kGet, ST_(currentCfg.curveCfg.lumaCurveX, uint16_t, 12),
     Enc::Raw, 0, false, false},
    {0x1b, "isp_2dnr_stat_luma_curve_y", Kind::StatusField, kGet, ST_(currentCfg.curveCfg.lumaCurveY, uint16_t, 12),
     Enc::Raw, 0, false, false},
    {0x1c, "isp_2dnr_stat_sigma_offset", Kind::StatusField, kGet, ST_(currentCfg.sigmaOffset, uint16_t, 1),
     Enc::Widened, 0, false, false},
    {0x30, "isp_2dnr_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
    {0x31, "isp_2dnr_all_status", Kind::AllStatus, kGet, 0, 1, sizeof(St), Enc::Raw, 0, false, false},
};

#undef CFG_
#undef ST_

}  // namespace

extern const Block k2DnrBlock;
const Block k2DnrBlock = {
    "MEDIA_ISP_2DNR_CTRL_V5_2", "2dnr", "ISP_CID_2DNR_BASE", ISP_CID_2DNR_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDevice2DnrEnable, KvoCamDevice2DnrDisable, KvoCamDevice2DnrLumaEnable, KvoCamDevice2DnrLumaDisable,
    MEDIA_ISP_RECORD_CALLS(2Dnr, Cfg, St), "2dnr luma", k2DnrRows,
};

}  // namespace media_isp

MEDIA_ISP_CTRL_ENTRIES(2Dnr, media_isp::k2DnrBlock)
