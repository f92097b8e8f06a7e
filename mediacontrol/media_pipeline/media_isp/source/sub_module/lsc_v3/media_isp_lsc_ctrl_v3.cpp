// The lens-shading block's controls: the gamma layout, damping in steps of 100.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceLscConfig_t;
using St = CamDeviceLscStatus_t;

// Describes a field of Cfg that can be set and read. Encoding and step stay parameters because the
// damping is fixed-point while the other fields are raw.
#define CFG_(member, Elem, cnt, enc, step) \
    Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, member, Elem, cnt), enc, step, true, false
// Encoding and step are fixed as raw, since the status fields listed here are plain uint16_t
// tables. The flags also differ from those of CFG_, so the two are not interchangeable.
#define ST_(member, Elem, cnt) Kind::StatusField, kGet, MEDIA_ISP_FIELD(St, member, Elem, cnt), Enc::Raw, 0, false, false

// Four planes of 33 by 33 points, 4356 elements or 8712 bytes of uint16_t. The count still fits
// its 16-bit type.
constexpr uint16_t kGrid = 4 * 33 * 33;

// The fields' information lines; tables print every element.
constexpr Message kEnableSays = {nullptr, "get lsc enable is %d"};
constexpr Message kModeSays = {"set lsc mode is %d", "get lsc mode is %d"};
constexpr Message kLevelSays = {"set lsc auto level is %d", "get lsc auto level is %d"};
constexpr Message kDampingSays = {"set lsc auto damping is %f", "get lsc auto damping is %f"};
// The style asks for one line per element, so a table of 20 gains gives 20 lines.
constexpr Message kGainSays = {"set lsc auto gains[%d] is %f", "get lsc auto gains[%d] is %f", Say::Each, 0, 0,
                               nullptr, true};
constexpr Message kStrengthSays = {"set lsc auto strength[%d] is %f", "get lsc auto strength[%d] is %f", Say::Each, 0,
                                   0, nullptr, true};
constexpr Message kInterSays = {"set lsc auto inter mode is %d", "get lsc auto inter mode is %d"};
constexpr Message kXSays = {"set lsc xSize[%d] is %d", "get lsc xSize[%d] is %d", Say::Each};
constexpr Message kYSays = {"set lsc ySize[%d] is %d", "get lsc ySize[%d] is %d", Say::Each};
// Shows just the two ends of the grid. The indexes {3, 32, 32} name the last element, 3 * 1089 +
// 32 * 33 + 32 = 4355, which is kGrid - 1; they are written by hand and must change together with
// kGrid.
constexpr Message kMatrixSays = {"set lsc matrix[0][0][0]: %d, ..., matrix[%d][%d][%d]: %d",
                                 "get lsc matrix[0][0][0]: %d, ..., matrix[%d][%d][%d]: %d", Say::Matrix, 0, 0, nullptr,
                                 false, {3, 32, 32}};
constexpr Message kStatXSays = {nullptr, "get lsc current xSize[%d] is %d", Say::Each};
constexpr Message kStatYSays = {nullptr, "get lsc current ySize[%d] is %d", Say::Each};
// Uses the same last indexes as the manual matrix, because both rows cover kGrid elements.
constexpr Message kStatMatrixSays = {nullptr, "get lsc current matrix[0][0][0]: %d, ..., matrix[%d][%d][%d]: %d",
                                     Say::Matrix, 0, 0, nullptr, false, {3, 32, 32}};

// The manual and status tables match in size, 32 for x, 16 for y and kGrid for the data, so a
// table read from the current values has the right length to be written back as a manual one.
// Damping counts in hundredths: 0.5 corresponds to 50.
constexpr Row kLscRows[] = {
    Row{0x00, "isp_lsc_enable", Kind::Switch, kBoth, MEDIA_ISP_FIELD(St, enable, uint32_t, 1), Enc::Raw, 0, false, false}
        .Says(kEnableSays),
    {0x01, "isp_lsc_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    Row{0x02, "isp_lsc_mode", CFG_(configMode, uint32_t, 1, Enc::Raw, 0)}.Says(kModeSays),
    Row{0x03, "isp_lsc_auto_level", CFG_(autoCfg.autoLevel, uint8_t, 1, Enc::Raw, 0)}.Says(kLevelSays),
    Row{0x04, "isp_lsc_auto_damping", CFG_(autoCfg.damping, float, 1, Enc::Fixed, 100)}.Says(kDampingSays),
    Row{0x05, "isp_lsc_auto_gain", CFG_(autoCfg.gains, float, 20, Enc::Raw, 0)}.Says(kGainSays),
    Row{0x06, "isp_lsc_auto_strength", CFG_(autoCfg.strength, float, 20, Enc::Raw, 0)}.Says(kStrengthSays),
    Row{0x07, "isp_lsc_auto_inter_mode", CFG_(autoCfg.interMode, uint32_t, 1, Enc::Raw, 0)}.Says(kInterSays),
    Row{0x08, "isp_lsc_manu_x_size_tbl", CFG_(manualCfg.xSize, uint16_t, 32, Enc::Raw, 0)}.Says(kXSays),
    Row{0x09, "isp_lsc_manu_y_size_tbl", CFG_(manualCfg.ySize, uint16_t, 16, Enc::Raw, 0)}.Says(kYSays),
    Row{0x0a, "isp_lsc_manu_data_tbl", CFG_(manualCfg.matrix, uint16_t, kGrid, Enc::Raw, 0)}.Says(kMatrixSays),
    Row{0x0b, "isp_lsc_stat_x_size_tbl", ST_(currentCfg.xSize, uint16_t, 32)}.Says(kStatXSays),
    Row{0x0c, "isp_lsc_stat_y_size_tbl", ST_(currentCfg.ySize, uint16_t, 16)}.Says(kStatYSays),
    Row{0x0d, "isp_lsc_stat_data_tbl", ST_(currentCfg.matrix, uint16_t, kGrid)}.Says(kStatMatrixSays),
    {0x20, "isp_lsc_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
    {0x21, "isp_lsc_all_status", Kind::AllStatus, kGet, 0, 1, sizeof(St), Enc::Raw, 0, false, false},
};

#undef CFG_
#undef ST_

}  // namespace

extern const Block kLscBlock;
// The null holds the place of the rule function so that the flag and the name after it land in
// their own members. That name is a string, so a misspelling would not be caught by the build.
const Block kLscBlock = {
    "MEDIA_ISP_LSC_CTRL_V3", "lsc", "ISP_CID_LSC_BASE", ISP_CID_LSC_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceLscEnable, KvoCamDeviceLscDisable, nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(Lsc, Cfg, St), nullptr,
    kLscRows, nullptr, true, "MediaIsplscSetConfig",
};

}  // namespace media_isp

// Placed after the namespace closes, so the block is named in full.
MEDIA_ISP_CTRL_ENTRIES(Lsc, media_isp::kLscBlock)
