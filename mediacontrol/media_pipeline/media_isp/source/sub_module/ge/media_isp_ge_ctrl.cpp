// The green-equilibration block's controls: thresholds in steps of 128; the whole status sits
// at 0x0b under the status threshold's name, as the driver registers it.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceGeConfig_t;
using St = CamDeviceGeStatus_t;

// Fills a Row from its kind to its flags for a field of Cfg. The single status field, at 0x03, is
// written out in the table instead.
#define CFG_(member, Elem, cnt, enc, step) \
    Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, member, Elem, cnt), enc, step, true, false

// The fields' information lines.
constexpr Message kEnableSays = {nullptr, "get ge enable is %d"};
// The first text belongs to setting and the second to getting. The value is printed with %f
// because the field is a float, even though callers exchange it in fixed steps.
constexpr Message kThresholdSays = {"set ge threshold %f", "get ge threshold is %f"};
// There is no set text because the row using it is registered for kGet alone.
constexpr Message kCurrentSays = {nullptr, "get ge current threshold is %f"};
constexpr Message kModeSays = {"set ge mode %d", "get ge mode %d"};
constexpr Message kLevelSays = {"set ge auto level %d", "get ge auto level %d"};
// Say::Plain goes with a text without placeholders: the field has 20 floats, and the line records
// just that the table was set or read.
constexpr Message kGainSays = {"set ge auto gain", "get ge auto gain", Say::Plain};
constexpr Message kAutoThresholdSays = {"set ge auto threshold", "get ge auto threshold", Say::Plain};

// Entries with an information line must spell out Row{...}, since a bare braced list has no type
// on which Says could be called. Indexes 0x03 and 0x0b carry the same name, so only the index
// tells the single threshold from the whole status; a lookup by name would be ambiguous.
constexpr Row kGeRows[] = {
    Row{0x00, "isp_ge_enable", Kind::Switch, kBoth, MEDIA_ISP_FIELD(St, enable, uint32_t, 1), Enc::Raw, 0, false, false}.Says(kEnableSays),
    {0x01, "isp_ge_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    Row{0x02, "isp_ge_manu_threshold", CFG_(manualCfg.threshold, float, 1, Enc::Fixed, 128)}.Says(kThresholdSays),
    Row{0x03, "isp_ge_stat_threshold", Kind::StatusField, kGet, MEDIA_ISP_FIELD(St, currentCfg.threshold, float, 1),
     Enc::Fixed, 128, true, false}.Says(kCurrentSays),
    Row{0x04, "isp_ge_mode", CFG_(mode, uint32_t, 1, Enc::Raw, 0)}.Says(kModeSays),
    Row{0x05, "isp_ge_auto_level", CFG_(autoCfg.autoLevel, uint8_t, 1, Enc::Raw, 0)}.Says(kLevelSays),
    Row{0x06, "isp_ge_auto_gain", CFG_(autoCfg.gain, float, 20, Enc::Raw, 0)}.Says(kGainSays),
    Row{0x07, "isp_ge_auto_threshold", CFG_(autoCfg.threshold, float, 20, Enc::Raw, 0)}.Says(kAutoThresholdSays),
    {0x0a, "isp_ge_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
    {0x0b, "isp_ge_stat_threshold", Kind::AllStatus, kGet, 0, 1, sizeof(St), Enc::Raw, 0, false, false},
};

#undef CFG_

}  // namespace

extern const Block kGeBlock;
// The initializer is positional and ends with the rows, so the members after them keep their
// defaults; this block names no rule function of its own there.
const Block kGeBlock = {
    "MEDIA_ISP_GE_CTRL_V1", "ge", "ISP_CID_GE_BASE", ISP_CID_GE_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceGeEnable, KvoCamDeviceGeDisable, nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(Ge, Cfg, St), nullptr,
    kGeRows,
};

}  // namespace media_isp

MEDIA_ISP_CTRL_ENTRIES(Ge, media_isp::kGeBlock)
