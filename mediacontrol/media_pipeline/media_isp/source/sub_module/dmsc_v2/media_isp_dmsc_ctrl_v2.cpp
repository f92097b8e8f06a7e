// The demosaic block's controls: six sub-block switches, whole auto tables, the manual
// parameters beside their current values (0x30 apart, gets of exactly their size), skin and
// centre offsets widened from int16, the CAC coefficients in steps of 16, and the sub-block
// switches' own record.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceDmscConfig_t;
using St = CamDeviceDmscStatus_t;
using Man = CamDeviceDmscManualConfig_t;
using Subs = CamDeviceDmscSubEnableConfig_t;

// The order inside a pair carries its meaning: the enable call comes first, the disable call
// second, and the label last. SUB_ passes the pair on as a whole, so a switch row names no device
// call itself.
constexpr SubBlock kCac = {KvoCamDeviceDmscCacEnable, KvoCamDeviceDmscCacDisable, "dmsc cac"};
constexpr SubBlock kDemoire = {KvoCamDeviceDmscDemoireEnable, KvoCamDeviceDmscDemoireDisable, "dmsc demoire"};
// The same sub-block goes by three spellings here: "depurp" in this label, "dpl" in the control
// names and Depurple in the fields and calls. A search for one of them misses the others.
constexpr SubBlock kDepurple = {KvoCamDeviceDmscDepurpleEnable, KvoCamDeviceDmscDepurpleDisable, "dmsc depurp"};
constexpr SubBlock kSharpen = {KvoCamDeviceDmscSharpenEnable, KvoCamDeviceDmscSharpenDisable, "dmsc sharpen"};
// Sharpen line has calls and a status flag of its own, so row 0x05 shares neither with the sharpen
// switch in row 0x04.
constexpr SubBlock kSharpenLine = {KvoCamDeviceDmscSharpenLineEnable, KvoCamDeviceDmscSharpenLineDisable,
                                   "dmsc sharpenline"};
// The pairs and the kSubEnable record stand ahead of the table because its constexpr rows name
// them. They are namespace-scope constants, so they last as long as the rows that refer to them.
constexpr SubBlock kSkin = {KvoCamDeviceDmscSkinEnable, KvoCamDeviceDmscSkinDisable, "dmsc skin"};

// The sub-block switches as a record of their own, in its order (cac, demoire, sharpen,
// sharpen line, skin, depurple).
constexpr Record kSubEnable = {sizeof(Subs), RecordAdapter<Subs, KvoCamDeviceSubEnableGetConfigure>, nullptr,
                               "dmsc sub enable", nullptr};

// A switch row finds its flag in the status record St, not in Cfg, and takes its two device calls
// from the pair given to Sub(). For example, SUB_(0x01, "cac_enable", cacEnable, kCac) becomes the
// control "isp_dmsc_cac_enable" with one uint32_t at the offset of St::cacEnable. The flag
// argument must therefore be a 32-bit member of St, and the pair must belong to the same sub-block
// as the flag.
#define SUB_(idx, name, flag, pair)                                                                            \
    Row{idx,     "isp_dmsc_" name, Kind::SubSwitch, kBoth, MEDIA_ISP_FIELD(St, flag, uint32_t, 1), Enc::Raw, 0, false, \
     false}.Sub(pair)
// An auto table: the whole table both ways.
#define AUTO_(idx, name, member, Elem, cnt)                                                                   \
    Row{idx, "isp_dmsc_auto_" name, Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, autoCfg.member, Elem, cnt), Enc::Raw, \
     0,   false,                 false}.Sized(Rule::Exact)
// A manual parameter and its current value.
#define PAIR_(idx, suffix, member, Elem, enc, step)                                                                 \
    {idx, "isp_dmsc_manu_" suffix, Kind::CfgField, kBoth, offsetof(Cfg, manualCfg) + offsetof(Man, member),         \
     sizeof(Elem), 1, enc, step, true, false},                                                                      \
    Row{                                                                                                               \
        idx + 0x30, "isp_dmsc_stat_" suffix, Kind::StatusField, kGet, offsetof(St, currentCfg) + offsetof(Man, member), \
            sizeof(Elem), 1, enc, step, true, false}.Sized(Rule::Exact)
// This is the short form for a parameter passed as it is, with no step. Elem has to be the
// member's own type, because PAIR_ takes the offset from the member but the size from Elem. A
// uint8_t given for a uint16_t member would describe half of it.
#define RAW_(idx, suffix, member, Elem) PAIR_(idx, suffix, member, Elem, Enc::Raw, 0)

// Indexes must stay unique. The manual rows fill 0x1d to 0x4c, 48 in number, and their twins at
// +0x30 fill 0x4d to 0x7c: "threshold" is 0x1d and 0x4d, "cac_ctr_v_offset" 0x4c and 0x7c. The
// range is full, so a further pair at 0x4d would collide with the first twin. The auto gain table
// is 20 floats, 80 bytes. Widths can differ between the two halves: dpl_cbcr_mode is a uint8_t
// table in auto but a single uint32_t in manual. Whole-record rows use element size 1 and the
// record's size as count.
constexpr Row kDmscRows[] = {
    {0x00, "isp_dmsc_enable", Kind::Switch, kBoth, MEDIA_ISP_FIELD(St, enable, uint32_t, 1), Enc::Raw, 0, false,
     false},
    SUB_(0x01, "cac_enable", cacEnable, kCac),
    SUB_(0x02, "demoire_enable", dmscDemoireEnable, kDemoire),
    SUB_(0x03, "dpl_enable", dmscDepurpleEnable, kDepurple),
    SUB_(0x04, "sharpen_enable", dmscSharpenEnable, kSharpen),
    SUB_(0x05, "sharpen_line_enable", dmscSharpenLineEnable, kSharpenLine),
    SUB_(0x06, "skin_enable", dmscSkinEnable, kSkin),
    {0x07, "isp_dmsc_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    {0x08, "isp_dmsc_mode", Kind::CfgField, kBoth, MEDIA_ISP_FIELD(Cfg, configMode, uint32_t, 1), Enc::Raw, 0, false,
     false},
    AUTO_(0x09, "level", autoLevel, uint8_t, 1),
    AUTO_(0x0a, "gain", gains, float, 20),
    AUTO_(0x0b, "sharpen_enable", dmscSharpenEnable, uint32_t, 20),
    AUTO_(0x0c, "dpl_enable", dmscDepurpleEnable, uint32_t, 20),
    AUTO_(0x0d, "sharpen_fac_blk", dmscSharpenFactorBlack, uint16_t, 20),
    AUTO_(0x0e, "sharpen_fac_wht", dmscSharpenFactorWhite, uint16_t, 20),
    AUTO_(0x0f, "sharpen_clip_blk", dmscSharpenClipBlack, uint16_t, 20),
    AUTO_(0x10, "sharpen_clip_wht", dmscSharpenClipWhite, uint16_t, 20),
    AUTO_(0x11, "sharpen_t1", dmscSharpenT1, uint16_t, 20),
    AUTO_(0x12, "sharpen_t2_shift", dmscSharpenT2Shift, uint8_t, 20),
    AUTO_(0x13, "sharpen_t3", dmscSharpenT3, uint16_t, 20),
    AUTO_(0x14, "sharpen_t4_shift", dmscSharpenT4Shift, uint8_t, 20),
    AUTO_(0x15, "denoise_str", dmscDenoiseStrength, uint8_t, 20),
    AUTO_(0x16, "sharpen_size", dmscSharpenSize, uint8_t, 20),
    AUTO_(0x17, "sharpen_r1", dmscSharpenR1, uint16_t, 20),
    AUTO_(0x18, "sharpen_r2", dmscSharpenR2, uint16_t, 20),
    AUTO_(0x19, "sharpen_r3", dmscSharpenR3, uint16_t, 20),
    AUTO_(0x1a, "dpl_sat_shrink", dmscDepurpleSatShrink, uint8_t, 20),
    AUTO_(0x1b, "dpl_cbcr_mode", dmscDepurpleCbcrMode, uint8_t, 20),
    AUTO_(0x1c, "dpl_threshold", dmscDepurpleThr, uint8_t, 20),
    RAW_(0x1d, "threshold", demosaicThr, uint8_t),
    RAW_(0x1e, "dir_thr_max", dmscDirThrMax, uint16_t),
    RAW_(0x1f, "dir_thr_min", dmscDirThrMin, uint16_t),
    RAW_(0x20, "dmr_t1", demoireCfg.dmscDemoireT1, uint8_t),
    RAW_(0x21, "dmr_t2_shift", demoireCfg.dmscDemoireT2Shift, uint8_t),
    RAW_(0x22, "dmr_r1", demoireCfg.dmscDemoireR1, uint16_t),
    RAW_(0x23, "dmr_r2", demoireCfg.dmscDemoireR2, uint16_t),
    RAW_(0x24, "dmr_edge_r1", demoireCfg.demoireEdgeR1, uint16_t),
    RAW_(0x25, "dmr_edge_r2", demoireCfg.demoireEdgeR2, uint16_t),
    RAW_(0x26, "dmr_edge_t1", demoireCfg.demoireEdgeT1, uint16_t),
    RAW_(0x27, "dmr_edge_t2_shift", demoireCfg.demoireEdgeT2Shift, uint8_t),
    RAW_(0x28, "dmr_area_thr", demoireCfg.dmscDemoireAreaThr, uint8_t),
    RAW_(0x29, "dmr_sat_shrink", demoireCfg.dmscDemoireSatShrink, uint8_t),
    RAW_(0x2a, "sharpen_clip_blk", sharpenCfg.dmscSharpenClipBlack, uint16_t),
    RAW_(0x2b, "sharpen_clip_wht", sharpenCfg.dmscSharpenClipWhite, uint16_t),
    RAW_(0x2c, "sharpen_fac_blk", sharpenCfg.dmscSharpenFactorBlack, uint16_t),
    RAW_(0x2d, "sharpen_fac_wht", sharpenCfg.dmscSharpenFactorWhite, uint16_t),
    RAW_(0x2e, "sharpen_r1", sharpenCfg.dmscSharpenR1, uint16_t),
    RAW_(0x2f, "sharpen_r2", sharpenCfg.dmscSharpenR2, uint16_t),
    RAW_(0x30, "sharpen_r3", sharpenCfg.dmscSharpenR3, uint16_t),
    RAW_(0x31, "sharpen_t1", sharpenCfg.dmscSharpenT1, uint16_t),
    RAW_(0x32, "sharpen_t3", sharpenCfg.dmscSharpenT3, uint16_t),
    RAW_(0x33, "sharpen_size", sharpenCfg.dmscSharpenSize, uint8_t),
    RAW_(0x34, "sharpen_t2_shift", sharpenCfg.dmscSharpenT2Shift, uint8_t),
    RAW_(0x35, "sharpen_t4_shift", sharpenCfg.dmscSharpenT4Shift, uint8_t),
    RAW_(0x36, "denoise_str", sharpenCfg.dmscDenoiseStrength, uint8_t),
    RAW_(0x37, "sharpen_line_r1", sharpenLineCfg.dmscSharpenLineR1, uint16_t),
    RAW_(0x38, "sharpen_line_r2", sharpenLineCfg.dmscSharpenLineR2, uint16_t),
    RAW_(0x39, "sharpen_line_str", sharpenLineCfg.dmscSharpenLineStrength, uint16_t),
    RAW_(0x3a, "sharpen_line_thr", sharpenLineCfg.dmscSharpenLineThr, uint16_t),
    RAW_(0x3b, "sharpen_line_t_t1", sharpenLineCfg.dmscSharpenLineThrShift1, uint8_t),
    PAIR_(0x3c, "skin_cb_thr_max", skinCfg.dmscSkinCbThrMax, int16_t, Enc::Widened, 0),
    PAIR_(0x3d, "skin_cb_thr_min", skinCfg.dmscSkinCbThrMin, int16_t, Enc::Widened, 0),
    PAIR_(0x3e, "skin_cr_thr_max", skinCfg.dmscSkinCrThrMax, int16_t, Enc::Widened, 0),
    PAIR_(0x3f, "skin_cr_thr_min", skinCfg.dmscSkinCrThrMin, int16_t, Enc::Widened, 0),
    RAW_(0x40, "skin_y_thr_max", skinCfg.dmscSkinYThrMax, uint16_t),
    RAW_(0x41, "skin_y_thr_min", skinCfg.dmscSkinYThrMin, uint16_t),
    RAW_(0x42, "dpl_cbcr_mode", depurpleCfg.dmscDepurpleCbcrMode, uint32_t),
    RAW_(0x43, "dpl_sat_shrink", depurpleCfg.dmscDepurpleSatShrink, uint8_t),
    RAW_(0x44, "dpl_thr", depurpleCfg.dmscDepurpleThr, uint8_t),
    PAIR_(0x45, "cac_a_blue", cacCfg.aBlue, float, Enc::Fixed, 16),
    PAIR_(0x46, "cac_a_red", cacCfg.aRed, float, Enc::Fixed, 16),
    PAIR_(0x47, "cac_b_blue", cacCfg.bBlue, float, Enc::Fixed, 16),
    PAIR_(0x48, "cac_b_red", cacCfg.bRed, float, Enc::Fixed, 16),
    PAIR_(0x49, "cac_c_blue", cacCfg.cBlue, float, Enc::Fixed, 16),
    PAIR_(0x4a, "cac_c_red", cacCfg.cRed, float, Enc::Fixed, 16),
    PAIR_(0x4b, "cac_ctr_h_offset", cacCfg.centerHoffs, int16_t, Enc::Widened, 0),
    PAIR_(0x4c, "cac_ctr_v_offset", cacCfg.centerVoffs, int16_t, Enc::Widened, 0),
    {0x80, "isp_dmsc_all_config", Kind::AllConfig, kBoth, 0, 1, sizeof(Cfg), Enc::Raw, 0, false, false},
    {0x81, "isp_dmsc_all_status", Kind::AllStatus, kGet, 0, 1, sizeof(St), Enc::Raw, 0, false, false},
    Row{0x82, "isp_dmsc_all_sub_enable", Kind::AllStatus, kGet, 0, 1, sizeof(Subs), Enc::Raw, 0, false, false}.On(kSubEnable),
};

#undef SUB_
#undef AUTO_
#undef PAIR_
#undef RAW_


}  // namespace

// A const object at namespace scope has internal linkage by default. This declaration ahead of the
// definition gives kDmscBlock external linkage, so that other source files can refer to it;
// without it the name would stay private to this one.
extern const Block kDmscBlock;
// The initializer is positional, so the order of its values matters: the sizes of Cfg and St, then
// the enable call before the disable call, then the record calls, and the rows last. The two sizes
// and the two types given to MEDIA_ISP_RECORD_CALLS must name the same records as the offsets in
// the rows, since each offset is counted from the start of Cfg or St. The kSubEnable row is the
// exception and brings its own record.
const Block kDmscBlock = {
    "MEDIA_ISP_DMSC_CTRL_V2", "dmsc", "ISP_CID_DMSC_BASE", ISP_CID_DMSC_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceDmscEnable, KvoCamDeviceDmscDisable, nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(Dmsc, Cfg, St),
    nullptr, kDmscRows,
};

}  // namespace media_isp

// The macro is used at global scope, after the namespace has closed, which is why the block is
// named with its namespace. Its first argument, Dmsc, is the same word that the record calls above
// are given.
MEDIA_ISP_CTRL_ENTRIES(Dmsc, media_isp::kDmscBlock)
