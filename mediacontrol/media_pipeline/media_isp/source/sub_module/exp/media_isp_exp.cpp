// The exposure-statistics block's controls: the measurement window and the statistics are
// records of their own; a failed enable or window read answers the call's own result.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceExpV2Config_t;
using St = CamDeviceExpV2Status_t;
using Stats = CamDeviceExpV2Statistics_t;
using Win = CamDeviceWindow_t;

// The window has both a read and a write adapter, with the read first, and a label for each
// direction. It is kept apart from Cfg, so setting it doesn't go through the block's config
// record.
constexpr Record kWindow = {sizeof(Win), RecordAdapter<Win, KvoCamDeviceExpV2GetMeasureWindow>,
                            RecordAdapter<Win, KvoCamDeviceExpV2SetMeasureWindow>, "exp measure window",
                            "exp measure window"};
// Statistics can be read but not written: the write adapter and its label are null, and the rows
// on this record are kGet.
constexpr Record kStatistics = {sizeof(Stats), RecordAdapter<Stats, KvoCamDeviceExpV2GetStatistics>, nullptr,
                                "exp statistics", nullptr};

// This is a plain description of the whole window as sizeof(Win) single bytes from offset 0. The
// table takes it and adds the record and the two rules.
constexpr Row kWindowRow = {0x08, "isp_exp_measure_window", Kind::CfgField, kBoth, 0, 1, sizeof(Win), Enc::Raw,
                            0, false, false};

// Three rows share kStatistics: 0x09 takes the 4096 uint32_t values, 16384 bytes, 0x0a the type,
// and 0x11 the whole record. Rows 0x08 and 0x12 both stand for the same whole window, so their
// modifiers should be changed together.
constexpr Row kExpRows[] = {
    Row{0x00, "isp_exp_enable", Kind::Switch, kBoth, MEDIA_ISP_FIELD(St, enable, uint32_t, 1), Enc::Raw, 0, false,
        false}
        .PassResult(),
    {0x01, "isp_exp_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    {0x07, "isp_exp_input_select", Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, inputSelect, uint32_t, 1), Enc::Raw,
     0, false, false},
    kWindowRow.On(kWindow).WriteOnly().PassResult(),
    Row{0x09, "isp_exp_statistic", Kind::StatusField, kGet, MEDIA_ISP_FIELD(Stats, statistics, uint32_t, 4096),
        Enc::Raw, 0, false, false}
        .On(kStatistics),
    Row{0x0a, "isp_exp_statistic_type", Kind::StatusField, kGet, MEDIA_ISP_FIELD(Stats, type, uint32_t, 1), Enc::Raw,
        0, false, false}
        .On(kStatistics),
    {0x0b, "isp_exp_window_custom_en", Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, windowSetCustomEnable, uint32_t, 1),
     Enc::Raw, 0, false, false},
    {0x10, "isp_exp_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
    Row{0x11, "isp_exp_all_statistics", Kind::AllStatus, kGet, 0, 1, sizeof(Stats), Enc::Raw, 0, false, false}
        .On(kStatistics),
    // The whole window under the plain rule, as the window control.
    Row{0x12, "isp_exp_all_measure_win", Kind::CfgField, kBoth, 0, 1, sizeof(Win), Enc::Raw, 0, false, false}
        .On(kWindow)
        .WriteOnly()
        .PassResult(),
};

}  // namespace

// This gives the constant external linkage ahead of its definition.
extern const Block kExpBlock;
// The device calls and records carry the name ExpV2, while the block and its entries are named
// Exp.
const Block kExpBlock = {
    "MEDIA_ISP_EXP_CTRL", "exp", "ISP_CID_EXP_BASE", ISP_CID_EXP_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceExpV2Enable, KvoCamDeviceExpV2Disable, nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(ExpV2, Cfg, St),
    nullptr, kExpRows,
};

}  // namespace media_isp

// Exp here only has to match the control entries; the device calls were bound above.
MEDIA_ISP_CTRL_ENTRIES(Exp, media_isp::kExpBlock)
