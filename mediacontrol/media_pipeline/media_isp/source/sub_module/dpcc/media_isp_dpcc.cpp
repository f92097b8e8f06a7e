// The defect-pixel block's controls: every value raw, the manual parameters with their current
// twins 0x0f apart, and the enable and current-value gets needing exactly their size.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceDpccConfig_t;
using St = CamDeviceDpccStatus_t;
using Man = CamDeviceDpccManualConfig_t;

// A manual parameter and its current value: {manual index, suffix, field}.
#define PAIR_(idx, suffix, member, Elem, cnt)                                                                       \
    {idx, "isp_dpcc_manu_" suffix, Kind::CfgField, kBoth, offsetof(Cfg, manualCfg) + offsetof(Man, member),         \
     sizeof(Elem), cnt, Enc::Raw, 0, false, false},                                                                 \
    Row{                                                                                                                \
        idx + 0x0f, "isp_dpcc_stat_" suffix, Kind::StatusField, kGet, offsetof(St, currentCfg) + offsetof(Man, member), \
            sizeof(Elem), cnt, Enc::Raw, 0, false, false}.Sized(Rule::Exact)

// The manual rows run from 0x0f to 0x1d, 15 in number, and their twins at +0x0f from 0x1e to 0x2c.
// So "bpt_enable" is 0x0f and 0x1e, and "ro_limits" 0x1d and 0x2c. One more pair at 0x1e would
// collide with the first twin. Array parameters travel whole: each bpt_pos row covers 2048
// uint16_t, 4096 bytes, and its twin wants that size exactly.
constexpr Row kDpccRows[] = {
    Row{0x00, "isp_dpcc_enable", Kind::Switch, kBoth, MEDIA_ISP_FIELD(St, enable, uint32_t, 1), Enc::Raw, 0, false,
     false}.Sized(Rule::Exact),
    {0x01, "isp_dpcc_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    {0x02, "isp_dpcc_mode", Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, configMode, uint32_t, 1), Enc::Raw, 0, false,
     false},
    {0x03, "isp_dpcc_auto_mode_select", Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, autoCfg.autoModeSelect, uint8_t, 1),
     Enc::Raw, 0, false, false},
    PAIR_(0x0f, "bpt_enable", bptEnable, uint32_t, 1),
    PAIR_(0x10, "bpt_num", bptNum, uint16_t, 1),
    PAIR_(0x11, "bpt_out_mode", bptOutMode, uint8_t, 1),
    PAIR_(0x12, "out_mode", outMode, uint8_t, 1),
    PAIR_(0x13, "set_use", setUse, uint8_t, 1),
    PAIR_(0x14, "bpt_pos_x", bptPosX, uint16_t, 2048),
    PAIR_(0x15, "bpt_pos_y", bptPosY, uint16_t, 2048),
    PAIR_(0x16, "methods_set", methodsSet, uint16_t, 3),
    PAIR_(0x17, "line_mad_factor", lineMadFac, uint8_t, 6),
    PAIR_(0x18, "line_threshold", lineThresh, uint8_t, 6),
    PAIR_(0x19, "pg_factor", pgFac, uint8_t, 6),
    PAIR_(0x1a, "rg_factor", rgFac, uint8_t, 6),
    PAIR_(0x1b, "rnd_offsets", rndOffs, uint8_t, 6),
    PAIR_(0x1c, "rnd_threshold", rndThresh, uint8_t, 6),
    PAIR_(0x1d, "ro_limits", roLimits, uint8_t, 6),
    {0x30, "isp_dpcc_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
    {0x31, "isp_dpcc_all_status", Kind::AllStatus, kGet, 0, 1, sizeof(St), Enc::Raw, 0, false, false},
};

#undef PAIR_

}  // namespace

// The extern declaration gives the constant external linkage, which a namespace-scope const would
// otherwise lack.
extern const Block kDpccBlock;
// The enable row reads its flag from St, while the switching itself goes through the two calls
// named here, enable first. Cfg and St must be the types from which the rows take their offsets.
const Block kDpccBlock = {
    "MEDIA_ISP_DPCC_CTRL", "dpcc", "ISP_CID_DPCC_BASE", ISP_CID_DPCC_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceDpccEnable, KvoCamDeviceDpccDisable, nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(Dpcc, Cfg, St), nullptr,
    kDpccRows,
};

}  // namespace media_isp

// The entries are made outside the namespace, so the block needs its qualified name here.
MEDIA_ISP_CTRL_ENTRIES(Dpcc, media_isp::kDpccBlock)
