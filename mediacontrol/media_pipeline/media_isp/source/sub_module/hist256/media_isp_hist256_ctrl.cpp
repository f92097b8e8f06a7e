// The 256-bin histogram's controls: mode, window and the bins. The driver registers none of
// them; every sender's id of the block is served.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceHist256Config_t;
using St = CamDeviceHist256Status_t;

// The bins, read on their own.
constexpr Record kBins = {sizeof(CamDeviceHist256Bins_t), RecordAdapter<CamDeviceHist256Bins_t, KvoCamDeviceHist256GetStatistic>,
                          nullptr, "hist256 statistic", nullptr};

// The fields' information lines.
constexpr Message kEnableSays = {nullptr, "get hist256 enable is %d"};
// The mode is a single uint32_t, so one %d serves each direction.
constexpr Message kModeSays = {"set hist256 mode is %d", "get hist256 mode is %d"};
// Say::Four matches the four uint16_t elements of the window, printed in their stored order:
// horizontal offset, vertical offset, width, height.
constexpr Message kWindowSays = {"set hist256 window [hoff,voff,w,h] is [%d,%d,%d,%d]",
                                 "get hist256 window [hoff,voff,w,h] is [%d,%d,%d,%d]", Say::Four};
// Say::Each goes with a text for one element, its index and its value, so the line is meant to be
// repeated over the bins. Bins cannot be set, hence the null.
constexpr Message kBinsSays = {nullptr, "get hist256 statistic bins[%d] is %d", Say::Each, 0, 0, "GetStatistic"};

// For the statistic row, On(kBins) replaces the status record as the source, so its offset 0 is
// the start of the bins record: 256 words of 4 bytes, 1024 bytes. Without On the same offset would
// read the head of St. The enable row still takes its state from St, though no row hands out the
// whole status.
constexpr Row kHist256Rows[] = {
    Row{0x00, "isp_hist256_enable", Kind::Switch, kBoth, MEDIA_ISP_FIELD(St, enable, uint32_t, 1), Enc::Raw, 0, false,
     false}.Says(kEnableSays),
    {0x01, "isp_hist256_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    Row{0x02, "isp_hist256_mode", Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, mode, uint32_t, 1), Enc::Raw, 0, false,
     false}.Says(kModeSays),
    Row{0x04, "isp_hist256_window", Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, window, uint16_t, 4), Enc::Raw, 0, false,
     false}.Says(kWindowSays),
    Row{0x05, "isp_hist256_statistic", Kind::StatusField, kGet, 0, sizeof(uint32_t), 256, Enc::Raw, 0, false, false}.On(kBins).Says(kBinsSays),
    {0x10, "isp_hist256_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
};

}  // namespace

extern const Block kHist256Block;
// Both record sizes are needed even without a whole-status row, because the switch reads its state
// at an offset inside St.
const Block kHist256Block = {
    "MEDIA_ISP_HIST256_CTRL", "hist256", "ISP_CID_HIST256_BASE", ISP_CID_HIST256_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceHist256Enable, KvoCamDeviceHist256Disable, nullptr, nullptr,
    MEDIA_ISP_RECORD_CALLS(Hist256, Cfg, St), nullptr, kHist256Rows,
    };

}  // namespace media_isp

MEDIA_ISP_CTRL_ENTRIES(Hist256, media_isp::kHist256Block)
