// The black-level block's controls: no enable control; the bit width is a value of its own.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceBlsConfig_t;
using St = CamDeviceBlsStatus_t;

int SetBitWidth(CamDeviceHandle_t h, void *value)
{
    return KvoCamDeviceBlsSetBitWidth(h, *static_cast<uint8_t *>(value));
}

int GetBitWidth(CamDeviceHandle_t h, void *value)
{
    return KvoCamDeviceBlsGetBitWidth(h, static_cast<uint8_t *>(value));
}

#define CFG_(member, Elem, cnt) Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, member, Elem, cnt), Enc::Raw, 0, false, false
#define ST_(member, Elem, cnt) Kind::StatusField, kGet, MEDIA_ISP_FIELD(St, member, Elem, cnt), Enc::Raw, 0, false, false

constexpr Row kBlsRows[] = {
    {0x00, "isp_bls_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    {0x01, "isp_bls_mode", CFG_(configMode, uint32_t, 1)},
    {0x02, "isp_bls_auto_level", CFG_(autoCfg.autoLevel, uint8_t, 1)},
    {0x03, "isp_bls_auto_gain", CFG_(autoCfg.gains, float, 20)},
    {0x04, "isp_bls_auto_table", CFG_(autoCfg.bls, uint32_t, 80)},
    {0x05, "isp_bls_manu_r_value", CFG_(manualCfg.bls[0], uint32_t, 1)},
    {0x06, "isp_bls_manu_gr_value", CFG_(manualCfg.bls[1], uint32_t, 1)},
    {0x07, "isp_bls_manu_gb_value", CFG_(manualCfg.bls[2], uint32_t, 1)},
    {0x08, "isp_bls_manu_b_value", CFG_(manualCfg.bls[3], uint32_t, 1)},
    {0x09, "isp_bls_stat_r_value", ST_(currentCfg.bls[0], uint32_t, 1)},
    {0x0a, "isp_bls_stat_gr_value", ST_(currentCfg.bls[1], uint32_t, 1)},
    {0x0b, "isp_bls_stat_gb_value", ST_(currentCfg.bls[2], uint32_t, 1)},
    {0x0c, "isp_bls_stat_b_value", ST_(currentCfg.bls[3], uint32_t, 1)},
    {0x20, "isp_bls_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
    {0x21, "isp_bls_all_status", Kind::AllStatus, kGet, 0, 1, sizeof(St), Enc::Raw, 0, false, false},
    {0x22, "isp_bls_all_bit_width", Kind::Value, kBoth, 0, 1, 1, Enc::Raw, 0, false, false, SetBitWidth, GetBitWidth,
     " bit width"},
};

#undef CFG_
#undef ST_

}  // namespace

extern const Block kBlsBlock;
const Block kBlsBlock = {
    "MEDIA_ISP_BLS_CTRL", "bls", "ISP_CID_BLS_BASE", ISP_CID_BLS_BASE, sizeof(Cfg), sizeof(St), nullptr, nullptr,
    nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(Bls, Cfg, St), nullptr, kBlsRows,
};

}  // namespace media_isp

MEDIA_ISP_CTRL_ENTRIES(Bls, media_isp::kBlsBlock)
