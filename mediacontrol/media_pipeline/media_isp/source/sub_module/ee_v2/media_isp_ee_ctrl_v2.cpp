// The edge-enhancement block's controls: three sub-block switches, whole auto tables, the
// manual parameters beside their current values (0x14 apart; the first nine current gets need
// exactly their size), the DCI floats in steps of 100 and the curve-enable record.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceEeConfig_t;
using St = CamDeviceEeStatus_t;
using Man = CamDeviceEeManualConfig_t;
using CurveEn = CamDeviceEeCurveEnConfig_t;

// Three flags in St, three pairs here and three fields in the curve-enable record cover the same
// curve, ca and dci parts. A fourth part would need an entry in each of these places.
constexpr SubBlock kCurve = {KvoCamDeviceEeCurveEnable, KvoCamDeviceEeCurveDisable, "ee curve"};
constexpr SubBlock kCa = {KvoCamDeviceEeCaEnable, KvoCamDeviceEeCaDisable, "ee ca"};
constexpr SubBlock kDci = {KvoCamDeviceEeDciEnable, KvoCamDeviceEeDciDisable, "ee dci"};

// The flag lives in the status record, and the pair supplies the enable and disable calls. These
// rows work on one uint32_t each, unlike the auto tables of similar name: "isp_ee_enable_ca" is a
// single switch, "isp_ee_auto_ca_enable_tbl" is 20 values.
#define SUB_(idx, name, flag, pair)                                                                          \
    Row{idx,   "isp_ee_" name, Kind::SubSwitch, kBoth, MEDIA_ISP_FIELD(St, flag, uint32_t, 1), Enc::Raw, 0, false, \
     false}.Sub(pair)
// The count is in elements, not bytes, and it may span a two-dimensional table. The ca_curve row
// gives 20 * 65 uint16_t, which makes 1300 elements or 2600 bytes, and the Exact rule asks for
// that whole size. A caller can't use this control for one curve of the 20.
#define AUTO_(idx, name, member, Elem, cnt)                                                                   \
    Row{idx, "isp_ee_auto_" name, Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, autoCfg.member, Elem, cnt), Enc::Raw, \
     0,   false,               false}.Sized(Rule::Exact)
// A manual parameter and its current value; `exact` is the current get's size rule.
#define PAIR_(idx, suffix, member, Elem, cnt, enc, step, exact)                                                   \
    {idx, "isp_ee_manu_" suffix, Kind::CfgField, kBoth, offsetof(Cfg, manualCfg) + offsetof(Man, member),         \
     sizeof(Elem), cnt, enc, step, true, false},                                                                  \
    Row{idx + 0x14, "isp_ee_stat_" suffix, Kind::StatusField, kGet, offsetof(St, currentCfg) + offsetof(Man, member), \
        sizeof(Elem), cnt, enc, step, true, false}                                                                 \
        .Sized((exact) ? Rule::Exact : Rule::Plain)
// This record has a read adapter and a null where a write adapter would stand, so the rows placed
// on it are all kGet. The curve parts are switched through the SUB_ rows instead.
constexpr Record kCurveEnable = {sizeof(CurveEn), RecordAdapter<CurveEn, KvoCamDeviceEeGetCurveEnableConfig>, nullptr,
                                 "ee curve enable config", nullptr};

// The offset is taken within CurveEn, so On(kCurveEnable) is needed: it ties the row to the record
// in which that offset has a meaning. Without it the offset would be counted in another record.
#define CURVE_EN_(idx, name, member)                                                                            \
    Row{idx, "isp_ee_" name, Kind::StatusField, kGet, MEDIA_ISP_FIELD(CurveEn, member, uint32_t, 1), Enc::Raw, 0, \
        false, false}                                                                                           \
        .On(kCurveEnable)

// The 20 manual rows fill 0x12 to 0x25 and their twins at +0x14 fill 0x26 to 0x39, right up to the
// curve-enable rows at 0x3a. For example, "edge_gain" is 0x12 and 0x26. Another pair would
// therefore need a new index range, not just the next number. The manual curves hold one set of 65
// points, 130 bytes, against 20 sets in the auto tables. Field spelling differs too: the auto
// table is eeUVGain, the manual value eeUvGain.
constexpr Row kEeRows[] = {
    {0x00, "isp_ee_enable", Kind::Switch, kBoth, MEDIA_ISP_FIELD(St, enable, uint32_t, 1), Enc::Raw, 0, false, false},
    {0x01, "isp_ee_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    SUB_(0x02, "enable_curve", curveEnable, kCurve),
    SUB_(0x03, "enable_ca", caEnable, kCa),
    SUB_(0x04, "enable_dci", dciEnable, kDci),
    {0x05, "isp_ee_mode", Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, mode, uint32_t, 1), Enc::Raw, 0, false, false},
    AUTO_(0x06, "level", autoLevel, uint8_t, 1),
    AUTO_(0x07, "gain", gains, float, 20),
    AUTO_(0x08, "strength", eeStrength, uint8_t, 20),
    AUTO_(0x09, "src_strength", eeSrcStrength, uint8_t, 20),
    AUTO_(0x0a, "y_gain_up", eeYUpGain, uint32_t, 20),
    AUTO_(0x0b, "y_gain_down", eeYDownGain, uint32_t, 20),
    AUTO_(0x0c, "uv_gain", eeUVGain, uint16_t, 20),
    AUTO_(0x0d, "edge_gain", eeEdgeGain, uint32_t, 20),
    AUTO_(0x0e, "ca_enable_tbl", caEnable, uint32_t, 20),
    AUTO_(0x0f, "ca_curve", caCurve, uint16_t, 20 * 65),
    AUTO_(0x10, "dci_enable_tbl", dciEnable, uint32_t, 20),
    AUTO_(0x11, "dci_curve", dciCurve, uint16_t, 20 * 65),
    PAIR_(0x12, "edge_gain", eeEdgeGain, uint32_t, 1, Enc::Raw, 0, true),
    PAIR_(0x13, "strength", eeStrength, uint8_t, 1, Enc::Raw, 0, true),
    PAIR_(0x14, "src_strength", eeSrcStrength, uint8_t, 1, Enc::Raw, 0, true),
    PAIR_(0x15, "uv_gain", eeUvGain, uint16_t, 1, Enc::Raw, 0, true),
    PAIR_(0x16, "y_gain_up", eeYUpGain, uint32_t, 1, Enc::Raw, 0, true),
    PAIR_(0x17, "y_gain_down", eeYDownGain, uint32_t, 1, Enc::Raw, 0, true),
    PAIR_(0x18, "ca_mode", caCfg.caMode, uint32_t, 1, Enc::Raw, 0, true),
    PAIR_(0x19, "ca_curve", caCfg.caCurve, uint16_t, 65, Enc::Raw, 0, true),
    PAIR_(0x1a, "dci_curve", dciCfg.dciCurve, uint16_t, 65, Enc::Raw, 0, true),
    PAIR_(0x1b, "dci_degamma", dciCurveCfg.degamma, float, 1, Enc::Fixed, 100, false),
    PAIR_(0x1c, "dci_mode", dciCurveCfg.dciMode, uint32_t, 1, Enc::Raw, 0, false),
    PAIR_(0x1d, "dci_l_luma_index", dciCurveCfg.lowlumaIndex, float, 1, Enc::Fixed, 100, false),
    PAIR_(0x1e, "dci_m_luma_index", dciCurveCfg.middlelumaIndex, float, 1, Enc::Fixed, 100, false),
    PAIR_(0x1f, "dci_h_luma_index", dciCurveCfg.highlumaIndex, float, 1, Enc::Fixed, 100, false),
    PAIR_(0x20, "dci_inflct_start_y", dciCurveCfg.inflctStartY, uint16_t, 1, Enc::Raw, 0, false),
    PAIR_(0x21, "dci_inflct_1_x", dciCurveCfg.inflct1X, uint16_t, 1, Enc::Raw, 0, false),
    PAIR_(0x22, "dci_inflct_1_y", dciCurveCfg.inflct1Y, uint16_t, 1, Enc::Raw, 0, false),
    PAIR_(0x23, "dci_inflct_2_x", dciCurveCfg.inflct2X, uint16_t, 1, Enc::Raw, 0, false),
    PAIR_(0x24, "dci_inflct_2_y", dciCurveCfg.inflct2Y, uint16_t, 1, Enc::Raw, 0, false),
    PAIR_(0x25, "dci_inflct_stop_y", dciCurveCfg.inflctStopY, uint16_t, 1, Enc::Raw, 0, false),
    CURVE_EN_(0x3a, "curve_enable", curveEn),
    CURVE_EN_(0x3b, "ca_enable", caEn),
    CURVE_EN_(0x3c, "dci_enable", dciEn),
    {0x40, "isp_ee_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
    {0x41, "isp_ee_all_status", Kind::AllStatus, kGet, 0, 1, sizeof(St), Enc::Raw, 0, false, false},
    Row{0x42, "isp_ee_all_curve_enable", Kind::AllStatus, kGet, 0, 1, sizeof(CurveEn), Enc::Raw, 0, false, false}.On(kCurveEnable),
};

#undef SUB_
#undef AUTO_
#undef PAIR_
#undef CURVE_EN_


}  // namespace

// Declared extern first, because a plain const definition here would be visible in this source
// file alone.
extern const Block kEeBlock;
// The block's own enable and disable calls are given here, apart from the three sub-block pairs,
// which reach the table through Sub(). The rows come last and are passed as the whole array, so a
// row added to kEeRows needs no count changed here.
const Block kEeBlock = {
    "MEDIA_ISP_EE_CTRL_V2", "ee", "ISP_CID_EE_BASE", ISP_CID_EE_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceEeEnable, KvoCamDeviceEeDisable, nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(Ee, Cfg, St), nullptr,
    kEeRows,
};

}  // namespace media_isp

// The word Ee is also the one given to MEDIA_ISP_RECORD_CALLS, and the block is qualified because
// the namespace is closed by now.
MEDIA_ISP_CTRL_ENTRIES(Ee, media_isp::kEeBlock)
