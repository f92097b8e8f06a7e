// The white-balance block's controls: four gains in steps of 1024, no mode.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceWbConfig_t;
using St = CamDeviceWbStatus_t;

#define CFG_(i) Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, manualCfg.gain[i], float, 1), Enc::Fixed, 1024, true, false
#define ST_(i) Kind::StatusField, kGet, MEDIA_ISP_FIELD(St, currentCfg.gain[i], float, 1), Enc::Fixed, 1024, true, false

// The fields' information lines.
constexpr Message kEnableSays = {nullptr, "get wb enable is %d"};
constexpr Message kGainSays[] = {{"set wb rGain %f", "get wb rGain is %f"}, {"set wb grGain %f", "get wb grGain is %f"},
                                 {"set wb gbGain %f", "get wb gbGain is %f"}, {"set wb bGain %f", "get wb bGain is %f"}};
constexpr Message kStatusSays[] = {{nullptr, "get wb rGain is %f"}, {nullptr, "get wb grGain is %f"},
                                   {nullptr, "get wb gbGain is %f"}, {nullptr, "get wb bGain is %f"}};

constexpr Row kWbRows[] = {
    Row{0x00, "isp_wb_enable", Kind::Switch, kBoth, MEDIA_ISP_FIELD(St, enable, uint32_t, 1), Enc::Raw, 0, false, false}.Says(kEnableSays),
    {0x01, "isp_wb_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    Row{0x02, "isp_wb_r_gain", CFG_(0)}.Says(kGainSays[0]),
    Row{0x03, "isp_wb_gr_gain", CFG_(1)}.Says(kGainSays[1]),
    Row{0x04, "isp_wb_gb_gain", CFG_(2)}.Says(kGainSays[2]),
    Row{0x05, "isp_wb_b_gain", CFG_(3)}.Says(kGainSays[3]),
    Row{0x06, "isp_wb_stat_r_gain", ST_(0)}.Says(kStatusSays[0]),
    Row{0x07, "isp_wb_stat_gr_gain", ST_(1)}.Says(kStatusSays[1]),
    Row{0x08, "isp_wb_stat_gb_gain", ST_(2)}.Says(kStatusSays[2]),
    Row{0x09, "isp_wb_stat_b_gain", ST_(3)}.Says(kStatusSays[3]),
    {0x10, "isp_wb_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
    {0x11, "isp_wb_all_status", Kind::AllStatus, kGet, 0, 1, sizeof(St), Enc::Raw, 0, false, false},
};

#undef CFG_
#undef ST_

}  // namespace

extern const Block kWbBlock;
const Block kWbBlock = {
    "MEDIA_ISP_WB_CTRL_V1_1", "wb", "ISP_CID_WB_BASE", ISP_CID_WB_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceWbEnable, KvoCamDeviceWbDisable, nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(Wb, Cfg, St), nullptr,
    kWbRows,
};

}  // namespace media_isp

MEDIA_ISP_CTRL_ENTRIES(Wb, media_isp::kWbBlock)
