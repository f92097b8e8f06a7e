// The wide-dynamic-range block's controls: the halo colour-fading switch, the auto tables raw,
// the manual fields beside their current values (0x4b apart; floats in steps of 100, the
// float64 gain limits in steps of 10, the contrast widened from int16), the auto max-gain
// table as 400 float32 values both ways, and the gamma-up curve as a second record.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceWdrConfig_t;
using St = CamDeviceWdrStatus_t;
using Man = CamDeviceWdrManualConfig_t;
using GammaUp = CamDeviceWdrGammaUpConfig_t;

constexpr SubBlock kHaloFading = {KvoCamDeviceWdrHaloColorFadingEnable, KvoCamDeviceWdrHaloColorFadingDisable,
                                  "wdr halo color fading"};

// The fields' information lines: one line per element of a one-dimensional auto table, the first
// and last element of a larger one.
constexpr Message kEnableSays = {nullptr, "get wdr enable is %d"};
constexpr Message kHaloSays = {nullptr, "get wdr halo color fading enable is %d"};
constexpr Message kModeSays = {"set wdr mode is %d", "get wdr mode is %d"};
constexpr Message kAutoSays[] = {
    {"set wdr auto level is %d", "get wdr auto level is %d", Say::Value},
    {"set wdr auto gains[%d] is %f", "get wdr auto gains[%d] is %f", Say::Each, 0, 0, nullptr, true},
    {"set wdr auto high strength[%d] is %d", "get wdr auto high strength[%d] is %d", Say::Each},
    {"set wdr auto low strength[%d] is %d", "get wdr auto low strength[%d] is %d", Say::Each},
    {"set wdr auto entropy base[%d] is %d", "get wdr auto entropy base[%d] is %d", Say::Each},
    {"set wdr auto luma threshold[%d] is %d", "get wdr auto luma threshold[%d] is %d", Say::Each},
    {"set wdr auto entropy slope[%d] is %d", "get wdr auto entropy slope[%d] is %d", Say::Each},
    {"set wdr auto flat level[%d] is %d", "get wdr auto flat level[%d] is %d", Say::Each},
    {"set wdr auto global flat level[%d] is %d", "get wdr auto global flat level[%d] is %d", Say::Each},
    {"set wdr auto saturation range[%d] is %f", "get wdr auto saturation range[%d] is %f", Say::Each, 0, 0, nullptr, true},
    {"set wdr auto saturation threshold gain down[%d] is %d", "get wdr auto saturation threshold gain down[%d] is %d", Say::Each},
    {"set wdr auto saturation threshold gain up[%d] is %d", "get wdr auto saturation threshold gain up[%d] is %d", Say::Each},
    {"set wdr auto degamma value[%d] is %f", "get wdr auto degamma value[%d] is %f", Say::Each, 0, 0, nullptr, true},
    {"set wdr auto HLC base log[%d] is %f", "get wdr auto HLC base log[%d] is %f", Say::Each, 0, 0, nullptr, true},
    {"set wdr auto light saturation low threshold[%d] is %d", "get wdr auto light saturation low threshold[%d] is %d", Say::Each},
    {"set wdr auto light saturation high threshold[%d] is %d", "get wdr auto light saturation high threshold[%d] is %d", Say::Each},
    {"set wdr auto red light threshold log[0][0]: %f, ..., log[%d][%d]: %f", "get wdr auto red light threshold log[0][0]: %f, ..., log[%d][%d]: %f", Say::Matrix, 0, 0, nullptr, true, {19, 3}},
    {"set wdr auto green light threshold log[0][0]: %f, ..., log[%d][%d]: %f", "get wdr auto green light threshold log[0][0]: %f, ..., log[%d][%d]: %f", Say::Matrix, 0, 0, nullptr, true, {19, 3}},
    {"set wdr auto blue light threshold log[0][0]: %f, ..., log[%d][%d]: %f", "get wdr auto blue light threshold log[0][0]: %f, ..., log[%d][%d]: %f", Say::Matrix, 0, 0, nullptr, true, {19, 3}},
    {"set wdr auto yellow light threshold log[0][0]: %f, ..., log[%d][%d]: %f", "get wdr auto yellow light threshold log[0][0]: %f, ..., log[%d][%d]: %f", Say::Matrix, 0, 0, nullptr, true, {19, 3}},
    {"set wdr auto cyan light threshold log[0][0]: %f, ..., log[%d][%d]: %f", "get wdr auto cyan light threshold log[0][0]: %f, ..., log[%d][%d]: %f", Say::Matrix, 0, 0, nullptr, true, {19, 3}},
    {"set wdr auto magenta light threshold log[0][0]: %f, ..., log[%d][%d]: %f", "get wdr auto magenta light threshold log[0][0]: %f, ..., log[%d][%d]: %f", Say::Matrix, 0, 0, nullptr, true, {19, 3}},
    {"set wdr auto EDR level is %d", "get wdr auto EDR level is %d", Say::Value},
    {"set wdr auto EDR value[%d] is %f", "get wdr auto EDR value[%d] is %f", Say::Each, 0, 0, nullptr, true},
    {"set wdr auto contrast[0][0]: %d, ..., contrast[%d][%d]: %d", "get wdr auto contrast[0][0]: %d, ..., contrast[%d][%d]: %d", Say::Matrix, 0, 0, nullptr, false, {19, 19}},
    {"set wdr auto fixed weight[0][0]: %d, ..., weight[%d][%d]: %d", "get wdr auto fixed weight[0][0]: %d, ..., weight[%d][%d]: %d", Say::Matrix, 0, 0, nullptr, false, {19, 19}},
    {"set wdr auto log weight[0][0]: %d, ..., weight[%d][%d]: %d", "get wdr auto log weight[0][0]: %d, ..., weight[%d][%d]: %d", Say::Matrix, 0, 0, nullptr, false, {19, 19}},
    {"set wdr auto anchor X log[0][0]: %f, ..., log[%d][%d]: %f", "get wdr auto anchor X log[0][0]: %f, ..., log[%d][%d]: %f", Say::Matrix, 0, 0, nullptr, true, {19, 19}},
    {"set wdr auto anchor slope[0][0]: %d, ..., slope[%d][%d]: %d", "get wdr auto anchor slope[0][0]: %d, ..., slope[%d][%d]: %d", Say::Matrix, 0, 0, nullptr, false, {19, 19}},
    {"set wdr auto max gain[0][0]: %f, ..., gain[%d][%d]: %f", "get wdr auto max gain[0][0]: %f, ..., gain[%d][%d]: %f", Say::Matrix, 0, 0, nullptr, true, {19, 19}},
    {"set wdr auto HLC slope[0][0]: %d, ..., slope[%d][%d]: %d", "get wdr auto HLC slope[0][0]: %d, ..., slope[%d][%d]: %d", Say::Matrix, 0, 0, nullptr, false, {19, 19}},
    {"set wdr auto light enable configuration[0][0]: %d, ..., configuration[%d][%d]: %d", "get wdr auto light enable configuration[0][0]: %d, ..., configuration[%d][%d]: %d", Say::Matrix, 0, 0, nullptr, false, {19, 19}},
    {"set wdr auto color weight[0][0][0]: %d, ..., weight[%d][%d][%d]: %d", "get wdr auto color weight[0][0][0]: %d, ..., weight[%d][%d][%d]: %d", Say::Matrix, 0, 0, nullptr, false, {19, 19, 2}},
};
constexpr Message kManualSays[] = {
    {"set wdr manual strength is %d", "get wdr manual strength is %d", Say::Value},
    {"set wdr manual high strength is %d", "get wdr manual high strength is %d", Say::Value},
    {"set wdr manual low strength is %d", "get wdr manual low strength is %d", Say::Value},
    {"set wdr manual contrast is %d", "get wdr manual contrast is %d", Say::Value},
    {"set wdr manual entropy enable is %d", "get wdr manual entropy enable is %d", Say::Value},
    {"set wdr manual entropy base is %d", "get wdr manual entropy base is %d", Say::Value},
    {"set wdr manual entropy slope is %d", "get wdr manual entropy slope is %d", Say::Value},
    {"set wdr manual luma threshold is %d", "get wdr manual luma threshold is %d", Say::Value},
    {"set wdr manual flat mode is %d", "get wdr manual flat mode is %d", Say::Value},
    {"set wdr manual flat level is %d", "get wdr manual flat level is %d", Say::Value},
    {"set wdr manual flat level inc[0][0]: %d, ..., inc[%d][%d]: %d", "get wdr manual flat level inc[0][0]: %d, ..., inc[%d][%d]: %d", Say::Matrix, 0, 0, nullptr, false, {3, 16}},
    {"set wdr manual dark attention level is %d", "get wdr manual dark attention level is %d", Say::Value},
    {"set wdr manual fixed weight is %d", "get wdr manual fixed weight is %d", Say::Value},
    {"set wdr manual curve select is %d", "get wdr manual curve select is %d", Say::Value},
    {"set wdr manual log weight is %d", "get wdr manual log weight is %d", Say::Value},
    {"set wdr manual anchor X log is %f", "get wdr manual anchor X log is %f", Say::Value},
    {"set wdr manual anchor slope is %d", "get wdr manual anchor slope is %d", Say::Value},
    {"set wdr manual actual ratio is %f", "get wdr manual actual ratio is %f", Say::Value},
    {"set wdr manual curve2 threshold is %f", "get wdr manual curve2 threshold is %f", Say::Value},
    {"set wdr manual curve2 low saturation is %f", "get wdr manual curve2 low saturation is %f", Say::Value},
    {"set wdr manual curve2 low factor is %f", "get wdr manual curve2 low factor is %f", Say::Value},
    {"set wdr manual curve2 high factor is %f", "get wdr manual curve2 high factor is %f", Say::Value},
    {"set wdr manual global flat level is %d", "get wdr manual global flat level is %d", Say::Value},
    {"set wdr manual degamma is %f", "get wdr manual degamma is %f", Say::Value},
    {"set wdr manual max gain is %f", "get wdr manual global max gain is %f", Say::Value},
    {"set wdr manual min gain is %f", "get wdr manual global min gain is %f", Say::Value},
    {"set wdr manual high difference is %f", "get wdr manual high difference is %f", Say::Value},
    {"set wdr manual low difference is %f", "get wdr manual low difference is %f", Say::Value},
    {"set wdr manual saturation range is %f", "get wdr manual saturation range is %f", Say::Value},
    {"set wdr manual saturation threshold gain down is %d", "get wdr manual saturation threshold gain down is %d", Say::Value},
    {"set wdr manual saturation threshold gain up is %d", "get wdr manual saturation threshold gain up is %d", Say::Value},
    {"set wdr manual light saturation low threshold is %d", "get wdr manual light saturation low threshold is %d", Say::Value},
    {"set wdr manual light saturation high threshold is %d", "get wdr manual light saturation high threshold is %d", Say::Value},
    {"set wdr manual red light threshold log is [%f %f %f %f]", "get wdr manual red light threshold log is [%f %f %f %f]", Say::Four, 0, 0, nullptr, true},
    {"set wdr manual green light threshold log is [%f %f %f %f]", "get wdr manual green light threshold log is [%f %f %f %f]", Say::Four, 0, 0, nullptr, true},
    {"set wdr manual blue light threshold log is [%f %f %f %f]", "get wdr manual blue light threshold log is [%f %f %f %f]", Say::Four, 0, 0, nullptr, true},
    {"set wdr manual yellow light threshold log is [%f %f %f %f]", "get wdr manual yellow light threshold log is [%f %f %f %f]", Say::Four, 0, 0, nullptr, true},
    {"set wdr manual cyan light threshold log is [%f %f %f %f]", "get wdr manual cyan light threshold log is [%f %f %f %f]", Say::Four, 0, 0, nullptr, true},
    {"set wdr manual magenta light threshold log is [%f %f %f %f]", "get wdr manual magenta light threshold log is [%f %f %f %f]", Say::Four, 0, 0, nullptr, true},
    {"set wdr manual hlc base log is %f", "get wdr manual hlc base log is %f", Say::Value},
    {"set wdr manual hlc slope is %d", "get wdr manual hlc slope is %d", Say::Value},
    {"set wdr manual damp mode is %d", "get wdr manual damp mode is %d", Say::Value},
    {"set wdr manual damp curve coefficient is %d", "get wdr manual damp curve coefficient is %d", Say::Value},
    {"set wdr manual max damp curve is %d", "get wdr manual max damp curve is %d", Say::Value},
    {"set wdr manual min damp curve is %d", "get wdr manual min damp curve is %d", Say::Value},
    {"set wdr manual damp average coefficient is %d", "get wdr manual damp average coefficient is %d", Say::Value},
    {"set wdr manual damp max average is %d", "get wdr manual damp max average is %d", Say::Value},
    {"set wdr manual damp min average is %d", "get wdr manual damp min average is %d", Say::Value},
    {"set wdr manual damp coefficient decrease limit is %d", "get wdr manual damp coefficient decrease limit is %d", Say::Value},
    {"set wdr manual damp coefficient increase limit is %d", "get wdr manual damp coefficient increase limit is %d", Say::Value},
    {"set wdr manual damp filter size is %d", "get wdr manual damp filter size is %d", Say::Value},
    {"set wdr manual damp high threshold log is %f", "get wdr manual damp high threshold log is %f", Say::Value},
    {"set wdr manual damp low threshold log is %f", "get wdr manual damp low threshold log is %f", Say::Value},
    {"set wdr manual rgb coefficient is [%d %d %d]", "get wdr manual rgb coefficient is [%d %d %d]", Say::Four},
    {"set wdr manual lightness weight is %d", "get wdr manual lightness weight is %d", Say::Value},
    {"set wdr manual color weight is [%d %d %d]", "get wdr manual color weight is [%d %d %d]", Say::Four},
};
constexpr Message kCurrentSays[] = {
    {nullptr, "get wdr current strength is %d", Say::Value},
    {nullptr, "get wdr current high strength is %d", Say::Value},
    {nullptr, "get wdr current low strength is %d", Say::Value},
    {nullptr, "get wdr current contrast is %d", Say::Value},
    {nullptr, "get wdr current entropy enable is %d", Say::Value},
    {nullptr, "get wdr current entropy base is %d", Say::Value},
    {nullptr, "get wdr current entropy slope is %d", Say::Value},
    {nullptr, "get wdr current luma threshold is %d", Say::Value},
    {nullptr, "get wdr current flat mode is %d", Say::Value},
    {nullptr, "get wdr current flat level is %d", Say::Value},
    {nullptr, "get wdr current flat level inc[0][0]: %d, ..., inc[%d][%d]: %d", Say::Matrix, 0, 0, nullptr, false, {3, 16}},
    {nullptr, "get wdr current dark attention level is %d", Say::Value},
    {nullptr, "get wdr current fixed weight is %d", Say::Value},
    {nullptr, "get wdr current curve select is %d", Say::Value},
    {nullptr, "get wdr current log weight is %d", Say::Value},
    {nullptr, "get wdr current anchor X log is %f", Say::Value},
    {nullptr, "get wdr current anchor slope is %d", Say::Value},
    {nullptr, "get wdr current actual ratio is %f", Say::Value},
    {nullptr, "get wdr current curve2 threshold is %f", Say::Value},
    {nullptr, "get wdr current curve2 low saturation is %f", Say::Value},
    {nullptr, "get wdr current curve2 low factor is %f", Say::Value},
    {nullptr, "get wdr current curve2 high factor is %f", Say::Value},
    {nullptr, "get wdr current global flat level is %d", Say::Value},
    {nullptr, "get wdr current degamma is %f", Say::Value},
    {nullptr, "get wdr current max gain is %f", Say::Value},
    {nullptr, "get wdr current min gain is %f", Say::Value},
    {nullptr, "get wdr current high difference is %f", Say::Value},
    {nullptr, "get wdr current low difference is %f", Say::Value},
    {nullptr, "get wdr current saturation range is %f", Say::Value},
    {nullptr, "get wdr current saturation threshold gain down is %d", Say::Value},
    {nullptr, "get wdr current saturation threshold gain up is %d", Say::Value},
    {nullptr, "get wdr current light saturation low threshold is %d", Say::Value},
    {nullptr, "get wdr current light saturation high threshold is %d", Say::Value},
    {nullptr, "get wdr current red light threshold log is [%f %f %f %f]", Say::Four, 0, 0, nullptr, true},
    {nullptr, "get wdr current green light threshold log is [%f %f %f %f]", Say::Four, 0, 0, nullptr, true},
    {nullptr, "get wdr current blue light threshold log is [%f %f %f %f]", Say::Four, 0, 0, nullptr, true},
    {nullptr, "get wdr current yellow light threshold log is [%f %f %f %f]", Say::Four, 0, 0, nullptr, true},
    {nullptr, "get wdr current cyan light threshold log is [%f %f %f %f]", Say::Four, 0, 0, nullptr, true},
    {nullptr, "get wdr current magenta light threshold log is [%f %f %f %f]", Say::Four, 0, 0, nullptr, true},
    {nullptr, "get wdr current hlc base log is %f", Say::Value},
    {nullptr, "get wdr current hlc slope is %d", Say::Value},
    {nullptr, "get wdr current damp mode is %d", Say::Value},
    {nullptr, "get wdr current damp curve coefficient is %d", Say::Value},
    {nullptr, "get wdr current max damp curve is %d", Say::Value},
    {nullptr, "get wdr current min damp curve is %d", Say::Value},
    {nullptr, "get wdr current damp average coefficient is %d", Say::Value},
    {nullptr, "get wdr current damp max average is %d", Say::Value},
    {nullptr, "get wdr current damp min average is %d", Say::Value},
    {nullptr, "get wdr current damp coefficient decrease limit is %d", Say::Value},
    {nullptr, "get wdr current damp coefficient increase limit is %d", Say::Value},
    {nullptr, "get wdr current damp filter size is %d", Say::Value},
    {nullptr, "get wdr current damp high threshold log is %f", Say::Value},
    {nullptr, "get wdr current damp low threshold log is %f", Say::Value},
    {nullptr, "get wdr current rgb coefficient is [%d %d %d]", Say::Four},
    {nullptr, "get wdr current lightness weight is %d", Say::Value},
    {nullptr, "get wdr current color weight is [%d %d %d]", Say::Four},
};
constexpr Message kCurveXSays = {"set wdr gammaup curve x[0]: %d, ..., curve x[%d]: %d",
                                 "get wdr gammaup curve x[0]: %d, ..., curve x[%d]: %d", Say::Ends, 0, 0,
                                 "GetGammaUpConfig", false, {}, "SetGammaUpConfig"};
constexpr Message kCurveYSays = {"set wdr gammaup curve y[0]: %d, ..., curve y[%d]: %d",
                                 "get wdr gammaup curve y[0]: %d, ..., curve y[%d]: %d", Say::Ends, 0, 0,
                                 "GetGammaUpConfig", false, {}, "SetGammaUpConfig"};
constexpr Message kStatCurveXSays = {nullptr, "get wdr gammaup curve x[0]: %d, ..., curve x[%d]: %d", Say::Ends,
                                     0, 0, "GetGammaUpStatus"};
constexpr Message kStatCurveYSays = {nullptr, "get wdr gammaup curve y[0]: %d, ..., curve y[%d]: %d", Say::Ends,
                                     0, 0, "GetGammaUpStatus"};

#define AUTO_(idx, name, member, Elem, cnt) \
    Row{idx, "isp_wdr_auto_" name, Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, autoCfg.member, Elem, cnt), Enc::Raw, 0, \
        true, false}.Says(kAutoSays[idx - 0x04])
#define PAIR_(idx, suffix, member, Elem, cnt, enc, step)                                                          \
    Row{idx, "isp_wdr_manu_" suffix, Kind::CfgField, kBoth, offsetof(Cfg, manualCfg) + offsetof(Man, member),     \
        sizeof(Elem), cnt, enc, step, true, false}.Says(kManualSays[idx - 0x25]),                                 \
    Row{idx + 0x4b, "isp_wdr_stat_" suffix, Kind::StatusField, kGet, offsetof(St, currentCfg) + offsetof(Man, member), \
        sizeof(Elem), cnt, enc, step, true, false}.Says(kCurrentSays[idx - 0x25])
#define RAW_(idx, suffix, member, Elem, cnt) PAIR_(idx, suffix, member, Elem, cnt, Enc::Raw, 0)
#define HUNDREDTHS_(idx, suffix, member) PAIR_(idx, suffix, member, float, 1, Enc::Fixed, 100)
constexpr Record kGammaUp = {sizeof(GammaUp), RecordAdapter<GammaUp, KvoCamDeviceWdrGetGammaUpConfig>,
                             RecordAdapter<GammaUp, KvoCamDeviceWdrSetGammaUpConfig>, "wdr gammaup config",
                             "wdr gammaup config"};
constexpr Record kGammaUpStatus = {sizeof(GammaUp), RecordAdapter<GammaUp, KvoCamDeviceWdrGetGammaUpStatus>, nullptr,
                                   "wdr gammaup status", nullptr};

#define CURVE_(idx, kind, dirs, name, member, record, says)                                                   \
    Row{idx, "isp_wdr_" name, kind, dirs, MEDIA_ISP_FIELD(GammaUp, member, uint32_t, 65), Enc::Raw, 0, false, false} \
        .On(record)                                                                                                \
        .Says(says)

constexpr Row kWdrRows[] = {
    Row{0x00, "isp_wdr_enable", Kind::Switch, kBoth, MEDIA_ISP_FIELD(St, enable, uint32_t, 1), Enc::Raw, 0, false, false}
        .Says(kEnableSays),
    {0x01, "isp_wdr_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    Row{0x02, "isp_wdr_halo_color_fading_en", Kind::SubSwitch, kBoth,
     MEDIA_ISP_FIELD(St, currentCfg.lightEn, uint32_t, 1), Enc::Raw, 0, false, false}.Sub(kHaloFading).Says(kHaloSays),
    Row{0x03, "isp_wdr_mode", Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, configMode, uint32_t, 1), Enc::Raw, 0, false,
        false}.Says(kModeSays),
    AUTO_(0x04, "level", autoLevel, uint8_t, 1),
    AUTO_(0x05, "gain", gain, float, 20),
    AUTO_(0x06, "high_strength", highStrength, uint8_t, 20),
    AUTO_(0x07, "low_strength", lowStrength, uint16_t, 20),
    AUTO_(0x08, "entropy_base", entropyBase, uint16_t, 20),
    AUTO_(0x09, "luma_threshold", wdrLumaThr, uint16_t, 20),
    AUTO_(0x0a, "entropy_slope", entropySlope, uint16_t, 20),
    AUTO_(0x0b, "flat_level", flatLevel, uint8_t, 20),
    AUTO_(0x0c, "global_flat_lv", flatLevelGlobal, uint8_t, 20),
    AUTO_(0x0d, "sat_range", satRange, float, 20),
    AUTO_(0x0e, "sat_thr_gain_down", satThrGaindown, uint16_t, 20),
    AUTO_(0x0f, "sat_thr_gain_up", satThrGainup, uint16_t, 20),
    AUTO_(0x10, "degamma", degamma, float, 20),
    AUTO_(0x11, "hlc_base_log", hlcBaseLog, float, 20),
    AUTO_(0x12, "light_sat_low_thr", lightSatLothr, uint8_t, 20),
    AUTO_(0x13, "light_sat_high_thr", lightSatHithr, uint8_t, 20),
    AUTO_(0x14, "light_r_thr_log", lightRedThrLog, float, 80),
    AUTO_(0x15, "light_g_thr_log", lightGreenThrLog, float, 80),
    AUTO_(0x16, "light_b_thr_log", lightBlueThrLog, float, 80),
    AUTO_(0x17, "light_y_thr_log", lightYellowThrLog, float, 80),
    AUTO_(0x18, "light_c_thr_log", lightCyanThrLog, float, 80),
    AUTO_(0x19, "light_m_thr_log", lightMagentaThrLog, float, 80),
    AUTO_(0x1a, "edr_level", edrLevel, uint8_t, 1),
    AUTO_(0x1b, "edr", edr, float, 20),
    AUTO_(0x1c, "contrast", contrast, int16_t, 400),
    AUTO_(0x1d, "fixed_weight", fixedWeight, uint16_t, 400),
    AUTO_(0x1e, "log_weight", logWeight, uint8_t, 400),
    AUTO_(0x1f, "anchor_x_log", logAnchorXLog, float, 400),
    AUTO_(0x20, "anchor_slope", logAnchorSlope, uint16_t, 400),
    // Never more than its 1600 bytes of float32 data, in either direction.
    Row{0x21, "isp_wdr_auto_max_gain", Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, autoCfg.maxGain, double, 400),
     Enc::Narrowed, 0, false, false}.Sized(Rule::Exact).Says(kAutoSays[0x21 - 0x04]),
    AUTO_(0x22, "hlc_slope", hlcSlope, uint8_t, 400),
    AUTO_(0x23, "light_enable_tbl", lightEn, uint32_t, 400),
    AUTO_(0x24, "color_weight", wdrColorWeight, uint8_t, 1200),
    RAW_(0x25, "strength", strengthCfg.strength, uint8_t, 1),
    RAW_(0x26, "high_strength", strengthCfg.highStrength, uint8_t, 1),
    RAW_(0x27, "low_strength", strengthCfg.lowStrength, uint16_t, 1),
    PAIR_(0x28, "contrast", ltmWeightCfg.contrast, int16_t, 1, Enc::Widened, 0),
    RAW_(0x29, "entropy_enable", ltmWeightCfg.entropyEnable, uint32_t, 1),
    RAW_(0x2a, "entropy_base", ltmWeightCfg.entropyBase, uint16_t, 1),
    RAW_(0x2b, "entropy_slope", ltmWeightCfg.entropySlope, uint16_t, 1),
    RAW_(0x2c, "luma_thr", ltmWeightCfg.wdrLumaThr, uint16_t, 1),
    RAW_(0x2d, "flat_mode", ltmCfg.flatMode, uint32_t, 1),
    RAW_(0x2e, "flat_level", ltmCfg.flatLevel, uint8_t, 1),
    RAW_(0x2f, "flat_level_inc", ltmCfg.flatLevelInc, uint8_t, 68),
    RAW_(0x30, "dark_atten_level", ltmCfg.darkAttentionLevel, uint8_t, 1),
    RAW_(0x31, "fixed_weight", gtmWeightCfg.fixedWeight, uint16_t, 1),
    RAW_(0x32, "curve_select", gtmCfg.wdrCurveSelect, uint8_t, 1),
    RAW_(0x33, "log_weight", gtmCfg.logWeight, uint8_t, 1),
    HUNDREDTHS_(0x34, "anchor_x_log", gtmCfg.logAnchorXLog),
    RAW_(0x35, "anchor_slope", gtmCfg.logAnchorSlope, uint16_t, 1),
    HUNDREDTHS_(0x36, "actual_ratio", gtmCfg.ratioActual),
    HUNDREDTHS_(0x37, "curve2_threshold", gtmCfg.curve2Thr),
    HUNDREDTHS_(0x38, "curve2_low_sat", gtmCfg.curve2Losat),
    HUNDREDTHS_(0x39, "curve2_low_fac", gtmCfg.curve2Lofactor),
    HUNDREDTHS_(0x3a, "curve2_high_fac", gtmCfg.curve2Hifactor),
    RAW_(0x3b, "global_flat_lv", gtmCfg.flatLevelGlobal, uint8_t, 1),
    HUNDREDTHS_(0x3c, "degamma", degammaCfg.degamma),
    PAIR_(0x3d, "max_gain", gainLimitationCfg.maxGain, double, 1, Enc::Fixed, 10),
    PAIR_(0x3e, "min_gain", gainLimitationCfg.minGain, double, 1, Enc::Fixed, 10),
    HUNDREDTHS_(0x3f, "high_diff", defringeCfg.diffHigh),
    HUNDREDTHS_(0x40, "low_diff", defringeCfg.diffLow),
    HUNDREDTHS_(0x41, "sat_range", saturationAdjustmentCfg.satRange),
    RAW_(0x42, "sat_thr_gain_down", saturationAdjustmentCfg.satThrGainDown, uint16_t, 1),
    RAW_(0x43, "sat_thr_gain_up", saturationAdjustmentCfg.satThrGainUp, uint16_t, 1),
    RAW_(0x44, "light_sat_l_thr", haloColorFadingCfg.lightSatLothr, uint8_t, 1),
    RAW_(0x45, "light_sat_h_thr", haloColorFadingCfg.lightSatHithr, uint8_t, 1),
    RAW_(0x46, "light_r_thr_log", haloColorFadingCfg.lightRedThrLog, float, 4),
    RAW_(0x47, "light_g_thr_log", haloColorFadingCfg.lightGreenThrLog, float, 4),
    RAW_(0x48, "light_b_thr_log", haloColorFadingCfg.lightBlueThrLog, float, 4),
    RAW_(0x49, "light_y_thr_log", haloColorFadingCfg.lightYellowThrLog, float, 4),
    RAW_(0x4a, "light_c_thr_log", haloColorFadingCfg.lightCyanThrLog, float, 4),
    RAW_(0x4b, "light_m_thr_log", haloColorFadingCfg.lightMagentaThrLog, float, 4),
    HUNDREDTHS_(0x4c, "hlc_base_log", highLightCfg.hlcBaseLog),
    RAW_(0x4d, "hlc_slope", highLightCfg.hlcSlope, uint8_t, 1),
    RAW_(0x4e, "damp_mode", dampCfg.dampMode, uint8_t, 1),
    RAW_(0x4f, "damp_curve_coef", dampCfg.dampCurveCoef, uint8_t, 1),
    RAW_(0x50, "damp_curve_max", dampCfg.dampCurveMax, uint8_t, 1),
    RAW_(0x51, "damp_curve_min", dampCfg.dampCurveMin, uint8_t, 1),
    RAW_(0x52, "damp_avg_coef", dampCfg.dampAvgCoef, uint8_t, 1),
    RAW_(0x53, "damp_avg_max", dampCfg.dampAvgMax, uint8_t, 1),
    RAW_(0x54, "damp_avg_min", dampCfg.dampAvgMin, uint8_t, 1),
    RAW_(0x55, "damp_coef_dec_lt", dampCfg.dampCoefDecLimit, uint8_t, 1),
    RAW_(0x56, "damp_coef_inc_lt", dampCfg.dampCoefIncLimit, uint8_t, 1),
    RAW_(0x57, "damp_filter_size", dampCfg.dampFilterSize, uint8_t, 1),
    HUNDREDTHS_(0x58, "damp_h_thr_log", dampCfg.dampHithrLog),
    HUNDREDTHS_(0x59, "damp_l_thr_log", dampCfg.dampLothrLog),
    RAW_(0x5a, "rgb_coef", colorWeightCfg.wdrRgbCoef, uint8_t, 3),
    RAW_(0x5b, "lightness_weight", colorWeightCfg.wdrLightnessWeight, uint8_t, 1),
    RAW_(0x5c, "color_weight", colorWeightCfg.wdrColorWeight, uint8_t, 3),
    CURVE_(0x5d, Kind::CfgField, kBoth, "manu_gamma_up_curve_x", gammaUpCurveX, kGammaUp, kCurveXSays),
    CURVE_(0x5e, Kind::CfgField, kBoth, "manu_gamma_up_curve_y", gammaUpCurveY, kGammaUp, kCurveYSays),
    CURVE_(0xa8, Kind::StatusField, kGet, "stat_gamma_up_curve_x", gammaUpCurveX, kGammaUpStatus, kStatCurveXSays),
    CURVE_(0xa9, Kind::StatusField, kGet, "stat_gamma_up_curve_y", gammaUpCurveY, kGammaUpStatus, kStatCurveYSays),
    {0xb0, "isp_wdr_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
    {0xb1, "isp_wdr_all_status", Kind::AllStatus, kGet, 0, 1, sizeof(St), Enc::Raw, 0, false, false},
    Row{0xb2, "isp_wdr_all_gamma_up_config", Kind::AllConfig, kBoth, 0, 1, sizeof(GammaUp), Enc::Raw, 0, false, false}.On(kGammaUp),
    Row{0xb3, "isp_wdr_all_gamma_up_status", Kind::AllStatus, kGet, 0, 1, sizeof(GammaUp), Enc::Raw, 0, false, false}
        .On(kGammaUpStatus),
};

#undef AUTO_
#undef PAIR_
#undef RAW_
#undef HUNDREDTHS_
#undef CURVE_


}  // namespace

extern const Block kWdrBlock;
const Block kWdrBlock = {
    "MEDIA_ISP_WDR_CTRL_V5_2", "wdr", "ISP_CID_WDR_BASE", ISP_CID_WDR_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceWdrEnable, KvoCamDeviceWdrDisable, nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(Wdr, Cfg, St), nullptr,
    kWdrRows, nullptr, true,
};

}  // namespace media_isp

MEDIA_ISP_CTRL_ENTRIES(Wdr, media_isp::kWdrBlock)
