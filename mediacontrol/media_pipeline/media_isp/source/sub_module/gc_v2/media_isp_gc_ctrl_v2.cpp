// The gamma-correction block's controls; setting the auto mode with level 0 raises the level to 1.
#include "cam_device_calls.h"
#include "cam_device_word.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceGcConfig_t;
using St = CamDeviceGcStatus_t;

#define CFG_(member, Elem, cnt, enc, step) \
    Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, member, Elem, cnt), enc, step, true, false
#define ST_(member, Elem, cnt, enc, step) \
    Kind::StatusField, kGet, MEDIA_ISP_FIELD(St, member, Elem, cnt), enc, step, true, false

constexpr uint16_t kModeIndex = 0x02;

// The fields' information lines.
constexpr Message kEnableSays = {nullptr, "get gc enable is %d"};
constexpr Message kModeSays = {"set gc mode %d", "get gc mode %d"};
constexpr Message kLevelSays = {"set gc autoLevel %d", "get gc autoLevel %d"};
constexpr Message kGainSays = {"set gc auto gain[0]-[9]: [%f,%f,%f,%f,%f,%f,%f,%f,%f,%f]",
                               "get gc auto gain[0]-[9]: [%f,%f,%f,%f,%f,%f,%f,%f,%f,%f]", Say::FirstTen};
constexpr Message kAutoCurveSays = {"set gc auto curve[%d][0]: %d, ..., curve[%d][63]: %d",
                                    "get gc auto curve[%d][0]: %d, ..., curve[%d][63]: %d", Say::RowEnds, 10, 64};
constexpr Message kUseStdSays = {"set gc use standard %d", "get gc use standard %d"};
constexpr Message kStdValSays = {"set gc standard value %f", "get gc standard value %f"};
constexpr Message kCurveSays = {"set gc manual curve[0]: %d, ..., curve[63]: %d",
                                "get gc manual curve[0]: %d, ..., curve[63]: %d", Say::FirstLast};
constexpr Message kUserXSays = {"set gc user curve in X axis %d", "get gc user curve in X axis %d"};
constexpr Message kCurvePxSays = {"set gc manual curvePx[0]: %d, ..., curvePx[63]: %d",
                                  "get gc manual curvePx[0]: %d, ..., curvePx[63]: %d", Say::FirstLast};
constexpr Message kStatUseStdSays = {nullptr, "get gc status use standard %d"};
constexpr Message kStatStdValSays = {nullptr, "get gc status standard value %f"};
constexpr Message kStatCurveSays = {nullptr, "get gc status curve[0]: %d, ..., curve[63]: %d", Say::FirstLast};
constexpr Message kStatUserXSays = {nullptr, "get gc status user curve in X axis %d"};
constexpr Message kStatCurvePxSays = {nullptr, "get gc status curvePx[0]: %d, ..., curvePx[63]: %d", Say::FirstLast};

constexpr Row kGcRows[] = {
    Row{0x00, "isp_gc_enable", Kind::Switch, kBoth, MEDIA_ISP_FIELD(St, enable, uint32_t, 1), Enc::Raw, 0, false, false}
        .Says(kEnableSays),
    {0x01, "isp_gc_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    Row{kModeIndex, "isp_gc_mode", CFG_(mode, uint32_t, 1, Enc::Raw, 0)}.Says(kModeSays),
    Row{0x03, "isp_gc_auto_level", CFG_(autoCfg.autoLevel, uint8_t, 1, Enc::Raw, 0)}.Says(kLevelSays),
    Row{0x04, "isp_gc_auto_gain", CFG_(autoCfg.gain, float, 20, Enc::Raw, 0)}.Says(kGainSays),
    Row{0x05, "isp_gc_auto_curve", CFG_(autoCfg.curve, uint16_t, 20 * 64, Enc::Raw, 0)}.Says(kAutoCurveSays),
    Row{0x06, "isp_gc_manu_use_std", CFG_(manualCfg.standard, uint32_t, 1, Enc::Widened, 0)}.Says(kUseStdSays),
    Row{0x07, "isp_gc_manu_std_val", CFG_(manualCfg.standardVal, float, 1, Enc::Fixed, 100)}.Says(kStdValSays),
    Row{0x08, "isp_gc_manu_curve", CFG_(manualCfg.curve, uint16_t, 64, Enc::Raw, 0)}.Says(kCurveSays),
    Row{0x09, "isp_gc_manu_use_user_x", CFG_(manualCfg.userCurveX, uint32_t, 1, Enc::Widened, 0)}.Says(kUserXSays),
    Row{0x0a, "isp_gc_manu_curve_x", CFG_(manualCfg.curvePx, uint32_t, 64, Enc::Raw, 0)}.Says(kCurvePxSays),
    Row{0x0b, "isp_gc_stat_use_std", ST_(currentCfg.standard, uint32_t, 1, Enc::Raw, 0)}.Says(kStatUseStdSays),
    Row{0x0c, "isp_gc_stat_std_val", ST_(currentCfg.standardVal, float, 1, Enc::Fixed, 100)}.Says(kStatStdValSays),
    Row{0x0d, "isp_gc_stat_curve", ST_(currentCfg.curve, uint16_t, 64, Enc::Raw, 0)}.Says(kStatCurveSays),
    Row{0x0e, "isp_gc_stat_use_user_x", ST_(currentCfg.userCurveX, uint32_t, 1, Enc::Raw, 0)}.Says(kStatUserXSays),
    Row{0x0f, "isp_gc_stat_curve_x", ST_(currentCfg.curvePx, uint32_t, 64, Enc::Raw, 0)}.Says(kStatCurvePxSays),
    {0x20, "isp_gc_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
    {0x21, "isp_gc_all_status", Kind::AllStatus, kGet, 0, 1, sizeof(St), Enc::Raw, 0, false, false},
};

#undef CFG_
#undef ST_

void ModeRule(const Row &row, uint8_t *record)
{
    auto *cfg = reinterpret_cast<Cfg *>(record);
    if (row.index == kModeIndex && camdev_word(cfg->mode) == CAMDEV_CFG_MODE_AUTO && cfg->autoCfg.autoLevel == 0) {
        cfg->autoCfg.autoLevel = 1;
    }
}

}  // namespace

extern const Block kGcBlock;
const Block kGcBlock = {
    "MEDIA_ISP_GC_CTRL_V2", "gc", "ISP_CID_GC_BASE", ISP_CID_GC_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceGcEnable, KvoCamDeviceGcDisable, nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(Gc, Cfg, St), nullptr,
    kGcRows, ModeRule, true,
};

}  // namespace media_isp

MEDIA_ISP_CTRL_ENTRIES(Gc, media_isp::kGcBlock)
