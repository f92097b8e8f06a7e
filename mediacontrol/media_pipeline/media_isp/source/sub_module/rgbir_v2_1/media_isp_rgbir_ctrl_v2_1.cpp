// The RGB-IR block's controls: every id but the reset carries exactly its size, three
// switches, and the out pattern and IR path as selectors checked before their setters.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceRgbirConfig_t;
using St = CamDeviceRgbirStatus_t;

constexpr SubBlock kRccc = {KvoCamDeviceRgbirRcccEnable, KvoCamDeviceRgbirRcccDisable, "rgbir rccc"};
constexpr SubBlock kIrRawOut = {KvoCamDeviceRgbirIrRawOutEnable, KvoCamDeviceRgbirIrRawOutDisable, "rgbir ir raw out"};

int SetOutPattern(CamDeviceHandle_t h, void *v)
{
    return KvoCamDeviceRgbirSetOutPattern(h, *static_cast<CamDeviceRgbirOutPat_t *>(v));
}
int GetOutPattern(CamDeviceHandle_t h, void *v)
{
    return KvoCamDeviceRgbirGetOutPattern(h, static_cast<CamDeviceRgbirOutPat_t *>(v));
}
int SetIrPath(CamDeviceHandle_t h, void *v)
{
    return KvoCamDeviceRgbirSetIrPathSelect(h, *static_cast<CamDeviceRgbirIrPathSel_t *>(v));
}
int GetIrPath(CamDeviceHandle_t h, void *v)
{
    return KvoCamDeviceRgbirGetIrPathSelect(h, static_cast<CamDeviceRgbirIrPathSel_t *>(v));
}

#define SWITCH_(idx, name, flag, pair)                                                                        \
    Row{idx,   "isp_rgbir_" name, Kind::SubSwitch, kBoth, MEDIA_ISP_FIELD(St, flag, uint32_t, 1), Enc::Raw, 0, false, \
     false}.Sized(Rule::Exact).Sub(*pair)
#define CFG_(idx, name, member, Elem, cnt)                                                                  \
    Row{idx, "isp_rgbir_" name, Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, member, Elem, cnt), Enc::Raw, 0, false, \
     false}.Sized(Rule::Exact)
#define ST_(idx, name, member, Elem, cnt)                                                                       \
    Row{idx, "isp_rgbir_stat_" name, Kind::StatusField, kGet, MEDIA_ISP_FIELD(St, currentCfg.member, Elem, cnt), \
     Enc::Raw, 0, false, false}.Sized(Rule::Exact)

constexpr Row kRgbirRows[] = {
    Row{0x00, "isp_rgbir_enable", Kind::Switch, kBoth, MEDIA_ISP_FIELD(St, enable, uint32_t, 1), Enc::Raw, 0, false,
     false}.Sized(Rule::Exact),
    SWITCH_(0x01, "rccc_enable", rcccEnable, &kRccc),
    SWITCH_(0x02, "ir_raw_out_enable", lrEnable, &kIrRawOut),
    {0x03, "isp_rgbir_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    CFG_(0x04, "cc_matrix", ccMatrix, float, 12),
    CFG_(0x05, "dpcc_middle_threshold", dpccMidTh, uint16_t, 4),
    CFG_(0x06, "dpcc_threshold", dpccTh, uint16_t, 4),
    CFG_(0x07, "ir_threshold", irThreshold, uint32_t, 1),
    CFG_(0x08, "l_threshold", lThreshold, uint32_t, 1),
    Row{0x09, "isp_rgbir_out_pattern", Kind::Value, kBoth, 0, 4, 1, Enc::Raw, 0, false, false, SetOutPattern, GetOutPattern, " out pattern"}.Max(CAMDEV_RGBIR_OUT_PAT_BGGR),
    Row{0x0a, "isp_rgbir_ir_path_select", Kind::Value, kBoth, 0, 4, 1, Enc::Raw, 0, false, false, SetIrPath, GetIrPath, " ir path"}.Max(CAMDEV_RGBIR_IR_RAW_SELECT_SELF1),
    ST_(0x0b, "cc_matrix", ccMatrix, float, 12),
    ST_(0x0c, "dpcc_middle_threshold", dpccMidTh, uint16_t, 4),
    ST_(0x0d, "dpcc_threshold", dpccTh, uint16_t, 4),
    ST_(0x0e, "ir_threshold", irThreshold, uint32_t, 1),
    ST_(0x0f, "l_threshold", lThreshold, uint32_t, 1),
    {0x20, "isp_rgbir_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
    {0x21, "isp_rgbir_all_status", Kind::AllStatus, kGet, 0, 1, sizeof(St), Enc::Raw, 0, false, false},
};

#undef SWITCH_
#undef CFG_
#undef ST_

}  // namespace

extern const Block kRgbirBlock;
const Block kRgbirBlock = {
    "MEDIA_ISP_RGBIR_CTRL_V2_1", "rgbir", "ISP_CID_RGBIR_BASE", ISP_CID_RGBIR_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceRgbirEnable, KvoCamDeviceRgbirDisable, nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(Rgbir, Cfg, St),
    nullptr, kRgbirRows,
};

}  // namespace media_isp

MEDIA_ISP_CTRL_ENTRIES(Rgbir, media_isp::kRgbirBlock)
