// The tone-mapping block's controls: the black-white correction as a second switch and a word
// of its own, the auto part and the current values under the exact size rule, the curve
// information in steps of 100, the manual black-white and curve values in steps of 10 (float64
// fields through single precision), and the curve mode limited to its three values.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceGtmConfig_t;
using St = CamDeviceGtmStatus_t;
using Man = CamDeviceGtmManualConfig_t;

// Holds the calls that turn the correction on and off, with the text that names it. Row 0x01 takes
// them through Sub, so switching the correction does not go through the block's own
// KvoCamDeviceGtmEnable and KvoCamDeviceGtmDisable pair.
constexpr SubBlock kBwCorrection = {KvoCamDeviceGtmBlackWhiteCorrectionEnable,
                                    KvoCamDeviceGtmBlackWhiteCorrectionDisable, "gtm bw correction"};

// Reader for row 0x42, which gets its value straight from a camera device call and not from an
// offset in the configuration or status record. The device's result is returned unchanged, so its
// failure codes reach the caller of this function.
int GetBwCorrectionWord(CamDeviceHandle_t h, void *value)
{
    // The untyped pointer must lead to a writable, aligned uint32_t. Row 0x42 promises this with
    // one element of 4 bytes; a change of the type here has to be matched by that size.
    return KvoCamDeviceGtmBlackWhiteCorrectionEnGetConfig(h, static_cast<uint32_t *>(value));
}

// The fields' information lines.
constexpr Message kEnableSays = {nullptr, "get gtm enable is %d"};
// Only reading has a text here, although the row that uses it can also be set. The %d stands for
// bwCorrectEnable from the status record.
constexpr Message kBwSays = {nullptr, "get gtm black white correction enable is %d"};
// Naming no Say leaves the style to the default of Message, as for the other single values here
// that give just two texts.
constexpr Message kModeSays = {"set gtm mode is %d", "get gtm mode is %d"};
// Indexed by control number minus 0x04, so the order must follow the table: 0x04 takes entry 0,
// 0x11 takes entry 13 and 0x1e takes entry 26, the last. An entry added or moved in the middle
// gives the later controls the wrong text without a build error, whereas an index past the end
// cannot compile, as the rows are constant expressions. Tables use Say::Plain, and so do the
// single values in steps of 100, whose numbers therefore do not appear in the line.
constexpr Message kAutoSays[] = {
    {"set auto level %d", "get auto level %d", Say::Value},
    {"set auto gain", "get auto gain", Say::Plain},
    {"set black white Correction log", "get black white Correction log", Say::Plain},
    {"set black white Correction max log", "get black white Correction max log", Say::Plain},
    {"set histogram contrast limit level", "get histogram contrast limit level", Say::Plain},
    {"set histogram HLC factor", "get histogram HLC factor", Say::Plain},
    {"set histogram luma preserve weight", "get histogram luma preserve weight", Say::Plain},
    {"set histogram max gain", "get histogram max gain", Say::Plain},
    {"set histogram min gain", "get histogram min gain", Say::Plain},
    {"set histogram strength", "get histogram strength", Say::Plain},
    {"set color weight", "get color weight", Say::Plain},
    {"set histogram luma weight", "get histogram luma weight", Say::Plain},
    {"set User curve", "get User curve", Say::Plain},
    {"set curve mode %d", "get curve mode %d", Say::Value},
    {"set user curve enable %d", "get user curve enable %d", Say::Value},
    {"set histogram contrast limit level %d", "get histogram contrast limit level %d", Say::Value},
    {"set the log of histogram luma threshold", "get gtm auto the log of histogram luma threshold", Say::Plain},
    {"set the log of histogram luma weight", "get gtm auto the log of histogram luma weight", Say::Plain},
    {"set highlight compensation factor", "get gtm auto highlight compensation factor", Say::Plain},
    {"set luminance preservation weight", "get gtm luminance preservation weight", Say::Plain},
    {"set Copmress preservation weight", "get gtm auto hist Copmress preservation weight", Say::Plain},
    {"set Maximum histogram gain", "get gtm auto hist Maximum histogram gain", Say::Plain},
    {"set Minimum histogram gain", "get gtm auto hist Minimum histogram gain", Say::Plain},
    {"set histogram strength", "get gtm auto histogram strength", Say::Plain},
    {"set histogram damp coefficient", "get gtm auto histogram damp coefficient", Say::Plain},
    {"set EDR level %d", "get EDR level %d", Say::Value},
    {"EDR", "get EDR", Say::Plain},
};
// Indexed by the manual control number minus 0x1f: 0x28 takes entry 9, the knee x text, and 0x2e
// takes entry 15, the last. The placeholders must suit the element type, %f for the float and
// double fields and %d for the integers. The user curve's text names its first value, its last
// index and its last value, which keeps 129 points on one line; the last index is then 128.
constexpr Message kManualSays[] = {
    {"set gtm manual rgb coefficient is [%d %d %d]", "get gtm manual rgb coefficient is [%d %d %d]", Say::Four},
    {"set gtm manual lightness weight is %d", "get gtm manual lightness weight is %d", Say::Value},
    {"set gtm manual color weight is [%d %d %d]", "get gtm manual color weight is [%d %d %d]", Say::Four},
    {"set gtm manual black white correction mode is %d", "get gtm manual bw correction mode is %d", Say::Value},
    {"set gtm manual black white correction min log %f", "get gtm manual black white correction min log is %f", Say::Value},
    {"set gtm manual black white correction max log %f", "get gtm manual black white correction max log is %f", Say::Value},
    {"set gtm manual black white correction damp coefficient %f", "get gtm manual black white correction damp coefficient is %f", Say::Value},
    {"set gtm manual curve select is %d", "get gtm manual curve select is %d", Say::Value},
    {"set gtm manual curve shift bit is %d", "get gtm manual curve shift bit is %d", Say::Value},
    {"set gtm manual PWL knee x log %f", "get gtm manual PWL knee x log is %f", Say::Value},
    {"set gtm manual PWL knee y log %f", "get gtm manual PWL knee y log is %f", Say::Value},
    {"set gtm manual PWL max log %f", "get gtm manual PWL max log is %f", Say::Value},
    {"set gtm manual PWL min log %f", "get gtm manual PWL min log is %f", Say::Value},
    {"set gtm manual log knee x log %f", "get gtm manual log knee x log is %f", Say::Value},
    {"set gtm manual log knee slope %f", "get gtm manual log knee slope is %f", Say::Value},
    {"set gtm manual user curve[0]: %d, ..., curve[%d]: %d", "get gtm manual user curve[0]: %d, ..., curve[%d]: %d", Say::Ends},
};
// Runs in the same order as kManualSays, because PAIR_ picks both texts with the manual control
// number and not with the status number. Status control 0x3b, the partner of 0x28, thus uses entry
// 9. The two arrays must grow together. The set texts are null since the current values can only
// be read.
constexpr Message kCurrentSays[] = {
    {nullptr, "get gtm current rgb coefficient is [%d %d %d]", Say::Four},
    {nullptr, "get gtm current lightness weight is %d", Say::Value},
    {nullptr, "get gtm current color weight is [%d %d %d]", Say::Four},
    {nullptr, "get gtm current bw correction mode is %d", Say::Value},
    {nullptr, "get gtm current black white correction min log is %f", Say::Value},
    {nullptr, "get gtm current black white correction max log is %f", Say::Value},
    {nullptr, "get gtm current black white correction damp coefficient is %f", Say::Value},
    {nullptr, "get gtm current curve select is %d", Say::Value},
    {nullptr, "get gtm current curve shift bit is %d", Say::Value},
    {nullptr, "get gtm current PWL knee x log is %f", Say::Value},
    {nullptr, "get gtm current PWL knee y log is %f", Say::Value},
    {nullptr, "get gtm current PWL max log is %f", Say::Value},
    {nullptr, "get gtm current PWL min log is %f", Say::Value},
    {nullptr, "get gtm current log knee x log is %f", Say::Value},
    {nullptr, "get gtm current log knee slope is %f", Say::Value},
    {nullptr, "get gtm current user curve[0]: %d, ..., curve[%d]: %d", Say::Ends},
};

// An auto-part field: exactly its size both ways.
#define AUTO_(idx, name, member, Elem, cnt, enc, step)                                                          \
    Row{idx, "isp_gtm_" name, Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, autoCfg.member, Elem, cnt), enc, step, true, \
     false}.Sized(Rule::Exact).Says(kAutoSays[idx - 0x04])
// A manual field (pattern rule) and its current value (exact), 0x13 apart.
#define PAIR_(idx, suffix, member, Elem, cnt, enc, step)                                                          \
    Row{idx, "isp_gtm_manu_" suffix, Kind::CfgField, kBoth, offsetof(Cfg, manualCfg) + offsetof(Man, member),     \
     sizeof(Elem), cnt, enc, step, true, false}.Says(kManualSays[idx - 0x1f]),                                     \
    Row{                                                                                                             \
        idx + 0x13, "isp_gtm_stat_" suffix, Kind::StatusField, kGet, offsetof(St, currentCfg) + offsetof(Man, member), \
            sizeof(Elem), cnt, enc, step, true, false}.Sized(Rule::Exact).Says(kCurrentSays[idx - 0x1f])
// One use yields two rows, the manual field and its current value: 0x26 also creates 0x39. The
// manual numbers 0x1f to 0x2e give status numbers 0x32 to 0x41, which end just before 0x42, so
// another pair at 0x2f would collide with that row. Both offsets add offsetof(Man, member), which
// holds as long as manualCfg and currentCfg share the layout of Man. PAIR_ takes sizeof(Elem) as
// given and does not compare it with the member, so Elem must be the member's real type.
#define RAW_(idx, suffix, member, Elem, cnt) PAIR_(idx, suffix, member, Elem, cnt, Enc::Raw, 0)
// Always a single element, with one unit standing for a tenth. Elem still matters because the
// fields differ: the black-white and PWL values are double, 8 bytes, while the two log knee values
// are float, 4 bytes. Naming the wrong one would make the row cover half the field or run into the
// next.
#define TENTHS_(idx, suffix, member, Elem) PAIR_(idx, suffix, member, Elem, 1, Enc::Fixed, 10)

// Says, Sized, Max and Sub are chained on a Row, so entries that use them name the type. The curve
// mode at 0x11 is written out rather than made with AUTO_ because it needs Max, which bounds it by
// the last curve mode, and a different flag; it must therefore ask for exact sizing and its text
// itself. The auto user curve is one flat run of 20 * 129 = 2580 words, 10320 bytes. The
// correction's state is readable in two ways: 0x01 takes it from the status record, 0x42 asks the
// device through GetBwCorrectionWord.
constexpr Row kGtmRows[] = {
    Row{0x00, "isp_gtm_enable", Kind::Switch, kBoth, MEDIA_ISP_FIELD(St, enable, uint32_t, 1), Enc::Raw, 0, false,
        false}.Says(kEnableSays),
    Row{0x01, "isp_gtm_bw_cor_enable", Kind::SubSwitch, kBoth, MEDIA_ISP_FIELD(St, bwCorrectEnable, uint32_t, 1), Enc::Raw,
     0, false, false}.Sub(kBwCorrection).Says(kBwSays),
    {0x02, "isp_gtm_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    Row{0x03, "isp_gtm_mode", Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, configMode, uint32_t, 1), Enc::Raw, 0, false,
     false}.Says(kModeSays),
    AUTO_(0x04, "auto_level", autoLevel, uint8_t, 1, Enc::Raw, 0),
    AUTO_(0x05, "auto_gain", gain, float, 20, Enc::Raw, 0),
    AUTO_(0x06, "auto_bw_cor_min_log", bwcorMinLog, uint8_t, 20, Enc::Raw, 0),
    AUTO_(0x07, "auto_bw_cor_max_log", bwcorMaxLog, uint8_t, 20, Enc::Raw, 0),
    AUTO_(0x08, "auto_hist_con_lmt_lvl", histContrastLimitLevel, uint8_t, 20, Enc::Raw, 0),
    AUTO_(0x09, "auto_hist_hlc_fac", histHlcFactor, float, 20, Enc::Raw, 0),
    AUTO_(0x0a, "auto_hist_luma_pres_wt", histLumaPreserveWeight, float, 20, Enc::Raw, 0),
    AUTO_(0x0b, "auto_hist_max_gain", histMaxGain, float, 20, Enc::Raw, 0),
    AUTO_(0x0c, "auto_hist_min_gain", histMinGain, float, 20, Enc::Raw, 0),
    AUTO_(0x0d, "auto_hist_str", histStrength, float, 400, Enc::Raw, 0),
    AUTO_(0x0e, "auto_color_weight", gtmColorWeight, uint8_t, 60, Enc::Raw, 0),
    AUTO_(0x0f, "auto_hist_luma_weight", histLumaWeight, uint16_t, 80, Enc::Raw, 0),
    AUTO_(0x10, "auto_user_curve", userCurve, uint32_t, 20 * 129, Enc::Raw, 0),
    Row{0x11, "isp_gtm_auto_curve_mode", Kind::CfgField, kBoth,
     MEDIA_ISP_FIELD(Cfg, autoCfg.gtmCurveInfo.gtmCurveMode, uint32_t, 1), Enc::Raw, 0, false, false}.Sized(Rule::Exact).Max(CAMDEV_GTM_INTERPOLATION_HISTOGRAM_CURVE_MODE).Says(kAutoSays[0x11 - 0x04]),
    AUTO_(0x12, "auto_user_curve_enable", gtmCurveInfo.userCurveEn, uint32_t, 1, Enc::Raw, 0),
    AUTO_(0x13, "auto_curve_hist_cll", gtmCurveInfo.histContrastLimitLevel, uint8_t, 1, Enc::Raw, 0),
    AUTO_(0x14, "auto_curve_hist_ltl", gtmCurveInfo.histLumaThrLog, uint8_t, 4, Enc::Raw, 0),
    AUTO_(0x15, "auto_curve_hist_luma_wt", gtmCurveInfo.histLumaWeight, uint16_t, 4, Enc::Raw, 0),
    AUTO_(0x16, "auto_curve_hist_hlc_fac", gtmCurveInfo.histHlcFactor, float, 1, Enc::Fixed, 100),
    AUTO_(0x17, "auto_curve_hist_lpw", gtmCurveInfo.histLumaPresWeight, float, 1, Enc::Fixed, 100),
    AUTO_(0x18, "auto_curve_hist_comp_wt", gtmCurveInfo.histCompressWeight, float, 1, Enc::Fixed, 100),
    AUTO_(0x19, "auto_curve_hist_max_g", gtmCurveInfo.histMaxGain, float, 1, Enc::Fixed, 100),
    AUTO_(0x1a, "auto_curve_hist_min_g", gtmCurveInfo.histMinGain, float, 1, Enc::Fixed, 100),
    AUTO_(0x1b, "auto_curve_hist_str", gtmCurveInfo.histStrength, float, 1, Enc::Fixed, 100),
    AUTO_(0x1c, "auto_curve_hist_damp_c", gtmCurveInfo.histDampCoef, float, 1, Enc::Fixed, 100),
    AUTO_(0x1d, "auto_edr_level", edrLevel, uint8_t, 1, Enc::Raw, 0),
    AUTO_(0x1e, "auto_edr", edr, float, 20, Enc::Raw, 0),
    RAW_(0x1f, "rgb_coef", colorWeightCfg.gtmRgbCoef, uint8_t, 3),
    RAW_(0x20, "lightness_weight", colorWeightCfg.gtmLightnessWeight, uint8_t, 1),
    RAW_(0x21, "color_weight", colorWeightCfg.gtmColorWeight, uint8_t, 3),
    RAW_(0x22, "bw_cor_mode", blackWhiteCorrectionCfg.bwcorMode, uint32_t, 1),
    TENTHS_(0x23, "bw_cor_min_log", blackWhiteCorrectionCfg.bwcorMinLog, double),
    TENTHS_(0x24, "bw_cor_max_log", blackWhiteCorrectionCfg.bwcorMaxLog, double),
    TENTHS_(0x25, "bw_cor_damp_coef", blackWhiteCorrectionCfg.bwcorDampCoef, double),
    RAW_(0x26, "curve_select", curveCfg.gtmCurveSelect, uint32_t, 1),
    RAW_(0x27, "curve_shift_bit", curveCfg.shiftBit, uint32_t, 1),
    TENTHS_(0x28, "pwl_knee_x_log", curveCfg.pwlKneeXLog, double),
    TENTHS_(0x29, "pwl_knee_y_log", curveCfg.pwlKneeYLog, double),
    TENTHS_(0x2a, "pwl_max_log", curveCfg.pwlMaxLog, double),
    TENTHS_(0x2b, "pwl_min_log", curveCfg.pwlMinLog, double),
    TENTHS_(0x2c, "log_knee_x_log", curveCfg.logKneeXLog, float),
    TENTHS_(0x2d, "log_knee_slope", curveCfg.logKneeSlope, float),
    RAW_(0x2e, "user_curve", curveCfg.userCurve, uint32_t, 129),
    {0x42, "isp_gtm_bw_correction_enable", Kind::Value, kGet, 0, 4, 1, Enc::Raw, 0, false, false, nullptr,
     GetBwCorrectionWord, " bw correction config"},
    {0x50, "isp_gtm_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
    {0x51, "isp_gtm_all_status", Kind::AllStatus, kGet, 0, 1, sizeof(St), Enc::Raw, 0, false, false},
};

#undef AUTO_
#undef PAIR_
#undef RAW_
#undef TENTHS_

}  // namespace

// Without this declaration the const definition below would be local to this source file, and a
// reference to it from elsewhere would fail to link.
extern const Block kGtmBlock;
// The members are filled by position. The null after the rows stands where a block's rule function
// goes; it has to be written out because the flag behind it is set. The curve mode's limit is thus
// kept by its row and not by a rule.
const Block kGtmBlock = {
    "MEDIA_ISP_GTM_CTRL_V1", "gtm", "ISP_CID_GTM_BASE", ISP_CID_GTM_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceGtmEnable, KvoCamDeviceGtmDisable, nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(Gtm, Cfg, St), nullptr,
    kGtmRows, nullptr, true,
};

}  // namespace media_isp

// Stands outside the namespace, hence the qualified block name; the first argument is the same Gtm
// that selects the record calls above.
MEDIA_ISP_CTRL_ENTRIES(Gtm, media_isp::kGtmBlock)
