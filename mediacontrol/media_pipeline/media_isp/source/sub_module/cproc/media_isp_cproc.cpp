// The colour-processing block's controls: contrast and saturation in steps of 128, brightness
// and hue in whole numbers, the auto tables as raw floats, and the YUV range as a second
// record with its own read-modify-write and its applied view.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceCprocConfig_t;
using St = CamDeviceCprocStatus_t;
using Range = CamDeviceCprocYuvRangeS_t;

constexpr Record kRange = {sizeof(Range), RecordAdapter<Range, KvoCamDeviceCprocGetRange>,
                           RecordAdapter<Range, KvoCamDeviceCprocSetRange>, "cproc yuvrange", "cproc yuvrange"};
constexpr Record kRangeStatus = {sizeof(Range), RecordAdapter<Range, KvoCamDeviceCprocGetRangeStatus>, nullptr,
                                 "cproc range status", nullptr};

#define CFG_(member, Elem, cnt, enc, step) \
    Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, member, Elem, cnt), enc, step, true, false
#define ST_(member, step) Kind::StatusField, kGet, MEDIA_ISP_FIELD(St, member, float, 1), Enc::Fixed, step, true, false
#define RANGE_(idx, name, member, Elem, cnt) \
    Row{idx, name, Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Range, member, Elem, cnt), Enc::Raw, 0, false, false}.On(kRange)
#define APPLIED_(idx, name, member, Elem, cnt)                                                                  \
    Row{idx, name, Kind::StatusField, kGet, MEDIA_ISP_FIELD(Range, member, Elem, cnt), Enc::Raw, 0, false, false} \
        .On(kRangeStatus)

constexpr Row kCprocRows[] = {
    {0x00, "isp_cproc_enable", Kind::Switch, kBoth, MEDIA_ISP_FIELD(St, enable, uint32_t, 1), Enc::Raw, 0, false,
     false},
    {0x01, "isp_cproc_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    RANGE_(0x02, "isp_cproc_chroma_out_type", yuvRange, uint32_t, 1),
    {0x03, "isp_cproc_mode", CFG_(configMode, uint32_t, 1, Enc::Raw, 0)},
    {0x04, "isp_cproc_auto_level", CFG_(autoCfg.autoLevel, uint8_t, 1, Enc::Raw, 0)},
    {0x05, "isp_cproc_auto_gain", CFG_(autoCfg.gains, float, 20, Enc::Raw, 0)},
    {0x06, "isp_cproc_auto_contrast", CFG_(autoCfg.contrast, float, 20, Enc::Raw, 0)},
    {0x07, "isp_cproc_auto_bright", CFG_(autoCfg.bright, float, 20, Enc::Raw, 0)},
    {0x08, "isp_cproc_auto_saturation", CFG_(autoCfg.saturation, float, 20, Enc::Raw, 0)},
    {0x09, "isp_cproc_auto_hue", CFG_(autoCfg.hue, float, 20, Enc::Raw, 0)},
    {0x0a, "isp_cproc_manu_contrast", CFG_(manualCfg.contrast, float, 1, Enc::Fixed, 128)},
    {0x0b, "isp_cproc_manu_bright", CFG_(manualCfg.bright, float, 1, Enc::Fixed, 1)},
    {0x0c, "isp_cproc_manu_saturation", CFG_(manualCfg.saturation, float, 1, Enc::Fixed, 128)},
    {0x0d, "isp_cproc_manu_hue", CFG_(manualCfg.hue, float, 1, Enc::Fixed, 1)},
    RANGE_(0x0e, "isp_cproc_conv_matrix", useOutConvMatrix, uint32_t, 1),
    RANGE_(0x0f, "isp_cproc_rgb_to_yuv", rgbToyuvMatrix, float, 9),
    RANGE_(0x10, "isp_cproc_gamut", gamut, uint32_t, 1),
    {0x11, "isp_cproc_stat_contrast", ST_(currentCfg.contrast, 128)},
    {0x12, "isp_cproc_stat_bright", ST_(currentCfg.bright, 1)},
    {0x13, "isp_cproc_stat_saturation", ST_(currentCfg.saturation, 128)},
    {0x14, "isp_cproc_stat_hue", ST_(currentCfg.hue, 1)},
    APPLIED_(0x15, "isp_cproc_stat_conv_matrix", useOutConvMatrix, uint32_t, 1),
    APPLIED_(0x16, "isp_cproc_stat_rgb_to_yuv", rgbToyuvMatrix, float, 9),
    APPLIED_(0x17, "isp_cproc_stat_chroma_ot", yuvRange, uint32_t, 1),
    APPLIED_(0x18, "isp_cproc_stat_gamut", gamut, uint32_t, 1),
    {0x20, "isp_cproc_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
    {0x21, "isp_cproc_all_status", Kind::AllStatus, kGet, 0, 1, sizeof(St), Enc::Raw, 0, false, false},
    Row{0x22, "isp_cproc_all_range", Kind::AllConfig, kBoth, 0, 1, sizeof(Range), Enc::Raw, 0, false, false}.On(kRange),
    Row{0x23, "isp_cproc_all_range_status", Kind::AllStatus, kGet, 0, 1, sizeof(Range), Enc::Raw, 0, false, false}.On(kRangeStatus),
};

#undef CFG_
#undef ST_
#undef RANGE_
#undef APPLIED_


}  // namespace

extern const Block kCprocBlock;
const Block kCprocBlock = {
    "MEDIA_ISP_CPROC_CTRL", "cproc", "ISP_CID_CPROC_BASE", ISP_CID_CPROC_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceCprocEnable, KvoCamDeviceCprocDisable, nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(Cproc, Cfg, St),
    nullptr, kCprocRows,
};

}  // namespace media_isp

MEDIA_ISP_CTRL_ENTRIES(Cproc, media_isp::kCprocBlock)
