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

// The fields' information lines; the matrices print their first nine values.
constexpr Message kEnableSays = {nullptr, "get rgbir enable %d"};
constexpr Message kRcccSays = {nullptr, "get rgbir rccc enable %d"};
constexpr Message kIrRawOutSays = {nullptr, "get rgbir ir raw out enable %d"};
constexpr Message kMatrixSays = {"set rgbir ccm matrix [%f,%f,%f,%f,%f,%f,%f,%f,%f]",
                                 "get rgbir ccm matrix [%f,%f,%f,%f,%f,%f,%f,%f,%f]", Say::FirstTen};
constexpr Message kMidSays = {"set rgbir dpcc middle threshold [%d,%d,%d,%d]",
                              "get rgbir dpcc middle threshold [%d,%d,%d,%d]", Say::Four};
constexpr Message kDpccSays = {"set rgbir dpcc threshold [%d,%d,%d,%d]", "get rgbir dpcc threshold [%d,%d,%d,%d]",
                               Say::Four};
constexpr Message kIrSays = {"set rgbir ir threshold %d", "get rgbir ir threshold %d"};
constexpr Message kLSays = {"set rgbir l threshold %d", "get rgbir l threshold %d"};
constexpr Message kPatternSays = {nullptr, "get rgbir out pattern %d", Say::Value, 0, 0, "GetOutPattern"};
constexpr Message kPathSays = {nullptr, "get rgbir ir path select %d", Say::Value, 0, 0, "GetIrPathSelect"};
constexpr Message kStatMatrixSays = {nullptr, "get rgbir current ccm matrix [%f,%f,%f,%f,%f,%f,%f,%f,%f]",
                                     Say::FirstTen};
constexpr Message kStatMidSays = {nullptr, "get rgbir current dpcc middle threshold [%d,%d,%d,%d]", Say::Four};
constexpr Message kStatDpccSays = {nullptr, "get rgbir current dpcc threshold [%d,%d,%d,%d]", Say::Four};
constexpr Message kStatIrSays = {nullptr, "get rgbir current ir threshold %d"};
constexpr Message kStatLSays = {nullptr, "get rgbir current l threshold %d"};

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
     false}.Sized(Rule::Exact).Says(kEnableSays),
    SWITCH_(0x01, "rccc_enable", rcccEnable, &kRccc).Says(kRcccSays),
    SWITCH_(0x02, "ir_raw_out_enable", lrEnable, &kIrRawOut).Says(kIrRawOutSays),
    {0x03, "isp_rgbir_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    CFG_(0x04, "cc_matrix", ccMatrix, float, 12).Says(kMatrixSays),
    CFG_(0x05, "dpcc_middle_threshold", dpccMidTh, uint16_t, 4).Says(kMidSays),
    CFG_(0x06, "dpcc_threshold", dpccTh, uint16_t, 4).Says(kDpccSays),
    CFG_(0x07, "ir_threshold", irThreshold, uint32_t, 1).Says(kIrSays),
    CFG_(0x08, "l_threshold", lThreshold, uint32_t, 1).Says(kLSays),
    Row{0x09, "isp_rgbir_out_pattern", Kind::Value, kBoth, 0, 4, 1, Enc::Raw, 0, false, false, SetOutPattern, GetOutPattern, " out pattern"}.Max(CAMDEV_RGBIR_OUT_PAT_BGGR).Says(kPatternSays),
    Row{0x0a, "isp_rgbir_ir_path_select", Kind::Value, kBoth, 0, 4, 1, Enc::Raw, 0, false, false, SetIrPath, GetIrPath, " ir path"}.Max(CAMDEV_RGBIR_IR_RAW_SELECT_SELF1).Says(kPathSays),
    ST_(0x0b, "cc_matrix", ccMatrix, float, 12).Says(kStatMatrixSays),
    ST_(0x0c, "dpcc_middle_threshold", dpccMidTh, uint16_t, 4).Says(kStatMidSays),
    ST_(0x0d, "dpcc_threshold", dpccTh, uint16_t, 4).Says(kStatDpccSays),
    ST_(0x0e, "ir_threshold", irThreshold, uint32_t, 1).Says(kStatIrSays),
    ST_(0x0f, "l_threshold", lThreshold, uint32_t, 1).Says(kStatLSays),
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
