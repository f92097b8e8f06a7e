// The 64-bin histogram's controls: coefficients in steps of 1000 and the 32 bins it reports.
// The driver registers none of them; every sender's id of the block is served.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceHist64Config_t;
using St = CamDeviceHist64Status_t;

// For fields of Cfg only. The enable row reads St and the statistic row reads the bins record, so
// both are spelled out in the table.
#define CFG_(member, Elem, cnt, enc, step) \
    Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, member, Elem, cnt), enc, step, true, false

// The bins, read on their own.
constexpr Record kBins = {sizeof(CamDeviceHist64Bins_t), RecordAdapter<CamDeviceHist64Bins_t, KvoCamDeviceHist64GetStatistic>,
                          nullptr, "hist64 statistic", nullptr};

// The fields' information lines.
constexpr Message kEnableSays = {nullptr, "get hist64 enable is %d"};
constexpr Message kModeSays = {"set hist64 mode is %d", "get hist64 mode is %d"};
// The four placeholders follow the order of the window's elements; changing the order in the text
// would mislabel the numbers.
constexpr Message kWindowSays = {"set hist64 window [hoff,voff,w,h] is [%d,%d,%d,%d]",
                                 "get hist64 window [hoff,voff,w,h] is [%d,%d,%d,%d]", Say::Four};
// Written for one bin at a time, index first and value second. The bins are only read, so there is
// no set text.
constexpr Message kBinsSays = {nullptr, "get hist64 statistic bins[%d] is %d", Say::Each, 0, 0, "GetStatistic"};
constexpr Message kChannelSays = {"set hist64 channel is %d", "get hist64 channel is %d"};
// Ordered red, green, blue; rows 0x06, 0x07 and 0x08 pick entries 0, 1 and 2 by hand, so a new
// order here must be repeated there.
constexpr Message kCoeffSays[] = {{"set hist64 rCoeff is %f", "get hist64 rCoeff is %f"},
                                  {"set hist64 gCoeff is %f", "get hist64 gCoeff is %f"},
                                  {"set hist64 bCoeff is %f", "get hist64 bCoeff is %f"}};

// The numbers are this block's own and differ from the 256-bin table: the window is at 0x05 and
// the bins at 0x09. A coefficient's unit is a thousandth, so 0.299 corresponds to 299. The
// statistic row covers 32 words, 128 bytes, counted from the start of the bins record that On
// names, not from the start of St.
constexpr Row kHist64Rows[] = {
    Row{0x00, "isp_hist64_enable", Kind::Switch, kBoth, MEDIA_ISP_FIELD(St, enable, uint32_t, 1), Enc::Raw, 0, false,
     false}.Says(kEnableSays),
    {0x01, "isp_hist64_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    Row{0x02, "isp_hist64_mode", CFG_(mode, uint32_t, 1, Enc::Raw, 0)}.Says(kModeSays),
    Row{0x03, "isp_hist64_channel", CFG_(channel, uint32_t, 1, Enc::Raw, 0)}.Says(kChannelSays),
    Row{0x05, "isp_hist64_window", CFG_(window, uint16_t, 4, Enc::Raw, 0)}.Says(kWindowSays),
    Row{0x06, "isp_hist64_r_coeff", CFG_(rCoeff, float, 1, Enc::Fixed, 1000)}.Says(kCoeffSays[0]),
    Row{0x07, "isp_hist64_g_coeff", CFG_(gCoeff, float, 1, Enc::Fixed, 1000)}.Says(kCoeffSays[1]),
    Row{0x08, "isp_hist64_b_coeff", CFG_(bCoeff, float, 1, Enc::Fixed, 1000)}.Says(kCoeffSays[2]),
    Row{0x09, "isp_hist64_statistic", Kind::StatusField, kGet, 0, sizeof(uint32_t), 32, Enc::Raw, 0, false, false}.On(kBins).Says(kBinsSays),
    {0x10, "isp_hist64_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
};

#undef CFG_

}  // namespace

// Gives the block external linkage, which a const object at namespace scope would not have by
// itself.
extern const Block kHist64Block;
// No rule function follows the rows, so the members after them keep their defaults.
const Block kHist64Block = {
    "MEDIA_ISP_HIST64_CTRL", "hist64", "ISP_CID_HIST64_BASE", ISP_CID_HIST64_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceHist64Enable, KvoCamDeviceHist64Disable, nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(Hist64, Cfg, St),
    nullptr, kHist64Rows, };

}  // namespace media_isp

MEDIA_ISP_CTRL_ENTRIES(Hist64, media_isp::kHist64Block)
