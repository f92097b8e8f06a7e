// The gamma-correction block's controls; setting the auto mode with level 0 raises the level to 1.
#include <cstring>

#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceGcConfig_t;
using St = CamDeviceGcStatus_t;

// Expands to the middle of a Row initializer, from the kind to the two closing flags, so a table
// entry supplies just its index and name in front. The offset is taken inside Cfg, and a field
// that lives in St needs ST_ instead.
#define CFG_(member, Elem, cnt, enc, step) \
    Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, member, Elem, cnt), enc, step, true, false
// Gives read access alone: these values are the current state reported in the status record, and a
// caller has nothing to write there.
#define ST_(member, Elem, cnt, enc, step) \
    Kind::StatusField, kGet, MEDIA_ISP_FIELD(St, member, Elem, cnt), enc, step, true, false

// Named because the table row and ModeRule must agree on it; a renumbered row would otherwise slip
// past the rule.
constexpr uint16_t kModeIndex = 0x02;

// Counts are elements, not bytes: the auto curve is 20 * 64 = 1280 uint16_t values, 2560 bytes.
// The two whole-record rows use one-byte elements instead, with the record's size as their count.
constexpr Row kGcRows[] = {
    {0x00, "isp_gc_enable", Kind::Switch, kBoth, MEDIA_ISP_FIELD(St, enable, uint32_t, 1), Enc::Raw, 0, false, false},
    {0x01, "isp_gc_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    {kModeIndex, "isp_gc_mode", CFG_(mode, uint32_t, 1, Enc::Raw, 0)},
    {0x03, "isp_gc_auto_level", CFG_(autoCfg.autoLevel, uint8_t, 1, Enc::Raw, 0)},
    {0x04, "isp_gc_auto_gain", CFG_(autoCfg.gain, float, 20, Enc::Raw, 0)},
    {0x05, "isp_gc_auto_curve", CFG_(autoCfg.curve, uint16_t, 20 * 64, Enc::Raw, 0)},
    {0x06, "isp_gc_manu_use_std", CFG_(manualCfg.standard, uint32_t, 1, Enc::Widened, 0)},
    {0x07, "isp_gc_manu_std_val", CFG_(manualCfg.standardVal, float, 1, Enc::Fixed, 100)},
    {0x08, "isp_gc_manu_curve", CFG_(manualCfg.curve, uint16_t, 64, Enc::Raw, 0)},
    {0x09, "isp_gc_manu_use_user_x", CFG_(manualCfg.userCurveX, uint32_t, 1, Enc::Widened, 0)},
    {0x0a, "isp_gc_manu_curve_x", CFG_(manualCfg.curvePx, uint32_t, 64, Enc::Raw, 0)},
    {0x0b, "isp_gc_stat_use_std", ST_(currentCfg.standard, uint32_t, 1, Enc::Raw, 0)},
    {0x0c, "isp_gc_stat_std_val", ST_(currentCfg.standardVal, float, 1, Enc::Fixed, 100)},
    {0x0d, "isp_gc_stat_curve", ST_(currentCfg.curve, uint16_t, 64, Enc::Raw, 0)},
    {0x0e, "isp_gc_stat_use_user_x", ST_(currentCfg.userCurveX, uint32_t, 1, Enc::Raw, 0)},
    {0x0f, "isp_gc_stat_curve_x", ST_(currentCfg.curvePx, uint32_t, 64, Enc::Raw, 0)},
    {0x20, "isp_gc_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
    {0x21, "isp_gc_all_status", Kind::AllStatus, kGet, 0, 1, sizeof(St), Enc::Raw, 0, false, false},
};

#undef CFG_
#undef ST_

// Edits the record in place and acts for the mode row alone. Mode auto with level 0 becomes level
// 1, while level 0 written through 0x03 or inside the whole configuration is left as it is.
void ModeRule(const Row &row, uint8_t *record)
{
    auto *cfg = reinterpret_cast<Cfg *>(record);
    // The mode as the caller's number: one outside the enumeration is no enumerated value.
    uint32_t mode = 0;
    // The copy below fills exactly four bytes, so an enumeration of another width has to stop the
    // build rather than leave part of the number unset.
    static_assert(sizeof cfg->mode == sizeof mode);
    std::memcpy(&mode, &cfg->mode, sizeof mode);
    if (row.index == kModeIndex && mode == CAMDEV_CFG_MODE_AUTO && cfg->autoCfg.autoLevel == 0) {
        cfg->autoCfg.autoLevel = 1;
    }
}

}  // namespace

// A const object at namespace scope has internal linkage by default; this earlier declaration
// gives the definition external linkage, so other source files can refer to it.
extern const Block kGcBlock;
const Block kGcBlock = {
    "MEDIA_ISP_GC_CTRL_V2", "gc", "ISP_CID_GC_BASE", ISP_CID_GC_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceGcEnable, KvoCamDeviceGcDisable, nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(Gc, Cfg, St), nullptr,
    kGcRows, ModeRule,
};

}  // namespace media_isp

MEDIA_ISP_CTRL_ENTRIES(Gc, media_isp::kGcBlock)
