// The bridge turns each block's records into the camera device's configuration; the
// configuration is set first, then the block and its sub-blocks switched as the tuning says.
// The tuning's HDR tables are taken for an HDR sensor mode, the linear ones otherwise. A block
// the tuning switches off is switched off even when the device refuses its configuration: an
// untuned record (all zero, as the database starts) is no reason to fail the load, and the
// device keeps the configuration it had. Every refused call is told to the load's report.
#include "pipeline_load.h"

#include "mbox_msg.h"
#include "snapdev.h"
#include "t_database_ext.h"

namespace snapctl {
namespace {

// Each device call of the load: its step's words and the mailbox command that carries it.
#define SNAPCTL_LOAD_CALLS(X) \
    X(2DnrSetConfig, 2DNR_SET_CONFIG, "set config") \
    X(2DnrEnable, 2DNR_ENABLE, "enable") \
    X(2DnrDisable, 2DNR_DISABLE, "disable") \
    X(2DnrLumaEnable, 2DNR_LUMA_ENABLE, "luma enable") \
    X(2DnrLumaDisable, 2DNR_LUMA_DISABLE, "luma disable") \
    X(AeSetConfig, AE_SET_CONFIG, "set config") \
    X(AeSetMode, AE_SET_MODE, "set mode") \
    X(AeSetRoi, AE_SET_ROI, "set ROI") \
    X(AeSetExpTable, AE_SET_EXP_TBL, "set exposure table") \
    X(AeEnable, AE_ENABLE, "enable") \
    X(AeDisable, AE_DISABLE, "disable") \
    X(AwbSetConfig, AWB_SET_CONFIG, "set config") \
    X(AwbSetMode, AWB_SET_MODE, "set mode") \
    X(AwbSetRoi, AWB_SET_ROI, "set ROI") \
    X(AwbEnable, AWB_ENABLE, "enable") \
    X(AwbDisable, AWB_DISABLE, "disable") \
    X(BlsSetConfig, BLS_SET_CONFIG, "set config") \
    X(BlsSetBitWidth, BLS_SET_BIT_WIDTH, "set bit width") \
    X(CcmSetConfig, CCM_SET_CONFIG, "set config") \
    X(CcmEnable, CCM_ENABLE, "enable") \
    X(CcmDisable, CCM_DISABLE, "disable") \
    X(CpdSetConfig, CPD_SET_CONFIG, "set config") \
    X(CpdExpandEnable, CPD_EXPAND_ENABLE, "expand enable") \
    X(CpdExpandDisable, CPD_EXPAND_DISABLE, "expand disable") \
    X(CprocSetConfig, CPROC_SET_CONFIG, "set config") \
    X(CprocSetRange, CPROC_SET_RANGE, "set range") \
    X(CprocEnable, CPROC_ENABLE, "enable") \
    X(CprocDisable, CPROC_DISABLE, "disable") \
    X(DgSetConfig, DG_SET_CONFIG, "set config") \
    X(DgEnable, DG_ENABLE, "enable") \
    X(DgDisable, DG_DISABLE, "disable") \
    X(DmscSetConfig, DMSC_SET_CONFIG, "set config") \
    X(DmscEnable, DMSC_ENABLE, "enable") \
    X(DmscDisable, DMSC_DISABLE, "disable") \
    X(DmscCacEnable, DMSC_CAC_ENABLE, "CAC enable") \
    X(DmscCacDisable, DMSC_CAC_DISABLE, "CAC disable") \
    X(DmscDemoireEnable, DMSC_DEMOIRE_ENABLE, "demoire enable") \
    X(DmscDemoireDisable, DMSC_DEMOIRE_DISABLE, "demoire disable") \
    X(DmscDepurpleEnable, DMSC_DEPURPLE_ENABLE, "depurple enable") \
    X(DmscDepurpleDisable, DMSC_DEPURPLE_DISABLE, "depurple disable") \
    X(DmscSharpenEnable, DMSC_SHARPEN_ENABLE, "sharpen enable") \
    X(DmscSharpenDisable, DMSC_SHARPEN_DISABLE, "sharpen disable") \
    X(DmscSharpenLineEnable, DMSC_SHARPEN_LINE_ENABLE, "sharpen line enable") \
    X(DmscSharpenLineDisable, DMSC_SHARPEN_LINE_DISABLE, "sharpen line disable") \
    X(DmscSkinEnable, DMSC_SKIN_ENABLE, "skin enable") \
    X(DmscSkinDisable, DMSC_SKIN_DISABLE, "skin disable") \
    X(DpccSetConfig, DPCC_SET_CONFIG, "set config") \
    X(DpccEnable, DPCC_ENABLE, "enable") \
    X(DpccDisable, DPCC_DISABLE, "disable") \
    X(EeSetConfig, EE_SET_CONFIG, "set config") \
    X(EeEnable, EE_ENABLE, "enable") \
    X(EeDisable, EE_DISABLE, "disable") \
    X(EeCaEnable, EE_CA_ENABLE, "CA enable") \
    X(EeCaDisable, EE_CA_DISABLE, "CA disable") \
    X(EeCurveEnable, EE_CURVE_ENABLE, "curve enable") \
    X(EeCurveDisable, EE_CURVE_DISABLE, "curve disable") \
    X(EeDciEnable, EE_DCI_ENABLE, "DCI enable") \
    X(EeDciDisable, EE_DCI_DISABLE, "DCI disable") \
    X(GcSetConfig, GC_SET_CONFIG, "set config") \
    X(GcEnable, GC_ENABLE, "enable") \
    X(GcDisable, GC_DISABLE, "disable") \
    X(GeSetConfig, GE_SET_CONFIG, "set config") \
    X(GeEnable, GE_ENABLE, "enable") \
    X(GeDisable, GE_DISABLE, "disable") \
    X(GtmSetConfig, GTM_SET_CONFIG, "set config") \
    X(GtmEnable, GTM_ENABLE, "enable") \
    X(GtmDisable, GTM_DISABLE, "disable") \
    X(GtmBlackWhiteCorrectionEnable, GTM_BWC_ENABLE, "black-white correction enable") \
    X(GtmBlackWhiteCorrectionDisable, GTM_BWC_DISABLE, "black-white correction disable") \
    X(LscSetConfig, LSC_SET_CONFIG, "set config") \
    X(LscEnable, LSC_ENABLE, "enable") \
    X(LscDisable, LSC_DISABLE, "disable") \
    X(WbSetConfig, WB_SET_CONFIG, "set config") \
    X(WbEnable, WB_ENABLE, "enable") \
    X(WbDisable, WB_DISABLE, "disable") \
    X(WdrSetConfig, WDR_SET_CONFIG, "set config") \
    X(WdrSetGammaUpConfig, WDR_SET_GAMMA_UP_CFG, "set gamma-up config") \
    X(WdrEnable, WDR_ENABLE, "enable") \
    X(WdrDisable, WDR_DISABLE, "disable")

// Ties a device function to the words a refusal is reported with. The address is kept as a plain
// pointer because the functions have different signatures and could not share one typed field; it
// serves only for comparison and is never called through.
struct CallName {
    const void *call;
    const char *step;
    const char *command;
};

// The command's name, once the command is known to be one.
#define SNAPCTL_CALL_NAME_(Call, cmd, step)                            \
    {reinterpret_cast<const void *>(&KvoCamDevice##Call), step,         \
     (static_cast<void>(APU_2_RPU_MB_CMD_##cmd), "APU_2_RPU_MB_CMD_" #cmd)},
// One entry for each line of the list above. A device call used by a loader but left out of the
// list still works, but its refusal is reported with the step "call" and the command "?". A
// misspelt command fails to compile, because the macro also uses it as an identifier.
const CallName kCallNames[] = {SNAPCTL_LOAD_CALLS(SNAPCTL_CALL_NAME_)};
#undef SNAPCTL_CALL_NAME_

// The call made, and its refusal told to the report.
template <class... Arg, class... Given>
int Call(Report &r, int (*call)(CamDeviceHandle_t, Arg...), CamDeviceHandle_t d, Given... arg)
{
    // The parameter types of the function and the types of the given arguments are deduced
    // separately, so an argument may convert to the parameter as in a direct call. With a single
    // pack, a small difference between the two would fail deduction.
    const int ret = call(d, arg...);
    if (ret != 0 && r.sink != nullptr) {
        // The refusal lives on this stack frame, so a sink that wants to keep it must copy the
        // structure before returning. Its enabled flag is whatever the loader last stored in the
        // report, which is why Switched has to run before the first device call.
        CamCommonRefusal_t refusal = {r.block, "call", "?", ret, r.enabled ? 1 : 0};
        for (const CallName &n : kCallNames) {
            if (n.call == reinterpret_cast<const void *>(call)) {
                refusal.step = n.step;
                refusal.command = n.command;
            }
        }
        r.sink(r.context, &refusal);
    }
    return ret;
}

// Set and Switch are the two shapes of device call that the block templates take as template
// arguments. A call with a further parameter does not fit Set, and its block needs a loader of its
// own.
template <class Cfg>
using Set = int (*)(CamDeviceHandle_t, Cfg *);
using Switch = int (*)(CamDeviceHandle_t);

// The pair is passed as one braced value, on first and off second. Both have the same type, so a
// swapped pair would compile and invert the block's switch.
struct Toggle {
    Switch on, off;
};

// The block's switch after its configuration's set answered set.
int Configured(Report &r, CamDeviceHandle_t d, int set, bool_t enable, Toggle t)
{
    // The configuration call has already been made when this runs; set is its result. If it
    // answered 6 and the block is on, 6 is returned and the block is not enabled. If the block is
    // off, the 6 is dropped and the result of the off call is returned instead. A value other than
    // BOOL_TRUE counts as off.
    if (enable == BOOL_TRUE) {
        return set != 0 ? set : Call(r, t.on, d);
    }
    return Call(r, t.off, d);
}

// A sub-block's switch once the block is through.
int Apply(Report &r, CamDeviceHandle_t d, int ret, bool_t enable, Toggle t)
{
    // An earlier failure passes through unchanged and no call is made, so loaders can chain these
    // lines without testing ret between them. The sub-block follows its own flag even when the
    // block itself is off.
    return ret != 0 ? ret : Call(r, enable == BOOL_TRUE ? t.on : t.off, d);
}

// The calls in their order; the first failure ends them.
template <class... Fn>
int Steps(Fn... step)
{
    // The fold runs the steps from left to right, and each one is called only while ret is still
    // 0. If the second of four steps answers 13, the third and fourth are not called and 13 is
    // returned. The steps are lambdas so that their calls wait until they are reached.
    int ret = 0;
    ((ret = ret != 0 ? ret : step()), ...);
    return ret;
}

// The block's own switch, known before any of its calls.
void Switched(Report &r, bool_t enable)
{
    r.enabled = enable == BOOL_TRUE;
}

// Blocks whose getter takes (enable, configuration).
template <class Cfg, int (*Get)(TDatabaseHandle_t, bool_t *, Cfg *), Set<Cfg> SetCfg, Switch On, Switch Off>
int Plain(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t, Report &r)
{
    // Both start as off and zeroed, so nothing undefined is sent if the getter leaves a field
    // alone. The HDR argument is unnamed because these getters take none, yet it stays in the
    // signature so the function fits the block table.
    bool_t enable = BOOL_FALSE;
    Cfg cfg{};
    const int ret = Get(db, &enable, &cfg);
    Switched(r, enable);
    // The device is touched only when the getter succeeded. A getter's failure is returned without
    // reaching the sink, since the report is filled in only by Call.
    return ret != 0 ? ret : Configured(r, d, Call(r, SetCfg, d, &cfg), enable, {On, Off});
}

// Blocks whose getter takes (enable, HDR, configuration).
template <class Cfg, int (*Get)(TDatabaseHandle_t, bool_t *, bool_t *, Cfg *), Set<Cfg> SetCfg, Switch On,
          Switch Off>
int WithHdr(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t hdr, Report &r)
{
    bool_t enable = BOOL_FALSE;
    Cfg cfg{};
    // The address passed is that of this function's own copy of hdr, so whatever the getter does
    // through it cannot reach the blocks loaded later.
    const int ret = Get(db, &enable, &hdr, &cfg);
    Switched(r, enable);
    return ret != 0 ? ret : Configured(r, d, Call(r, SetCfg, d, &cfg), enable, {On, Off});
}

int Nr2d(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t hdr, Report &r)
{
    bool_t enable = BOOL_FALSE, luma = BOOL_FALSE;
    CamDevice2DnrConfig_t cfg{};
    int ret = TDatabase2DNoiseReduction_5_2_get(db, &enable, &hdr, &luma, &cfg);
    if (ret != 0) {
        return ret;
    }
    Switched(r, enable);
    // With the block on and luma off, the device sees set config, enable, luma disable, in that
    // order. The luma switch waits for the block's own result, which Apply passes on if it is a
    // failure.
    ret = Configured(r, d, Call(r, KvoCamDevice2DnrSetConfig, d, &cfg), enable,
                     {KvoCamDevice2DnrEnable, KvoCamDevice2DnrDisable});
    return Apply(r, d, ret, luma, {KvoCamDevice2DnrLumaEnable, KvoCamDevice2DnrLumaDisable});
}

// The black levels have no switch: their calls always count.
int Bls(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t hdr, Report &r)
{
    CamDeviceBlsConfig_t cfg{};
    uint8_t bitWidth = 0;
    // Set by hand because there is no switch to hand to Switched, and the report starts each block
    // as off. Without this line a refused black level would be reported as belonging to a disabled
    // block.
    r.enabled = true;
    int ret = TDatabaseBlackLevelSubtraction_get(db, &hdr, &cfg, &bitWidth);
    if (ret == 0) {
        // The bit width is sent only after the levels were accepted. Neither result goes through
        // Configured, so a refusal here is returned to LoadPipeline as it is.
        ret = Call(r, KvoCamDeviceBlsSetConfig, d, &cfg);
    }
    return ret != 0 ? ret : Call(r, KvoCamDeviceBlsSetBitWidth, d, bitWidth);
}

int Cpd(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t, Report &r)
{
    bool_t enable = BOOL_FALSE;
    CamDeviceCpdConfig_t cfg{};
    // This block cannot use Plain although its getter has the same shape: the device's set call
    // takes a type ahead of the configuration. Only the expand type is configured, and the
    // switches below are the matching expand ones.
    const int ret = TDatabaseCompand_1_1_get(db, &enable, &cfg);
    Switched(r, enable);
    return ret != 0 ? ret
                    : Configured(r, d, Call(r, KvoCamDeviceCpdSetConfig, d, CAMDEV_CPD_TYPE_EXPAND, &cfg), enable,
                                 {KvoCamDeviceCpdExpandEnable, KvoCamDeviceCpdExpandDisable});
}

int Ee(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t hdr, Report &r)
{
    bool_t enable = BOOL_FALSE, ca = BOOL_FALSE, curve = BOOL_FALSE, dci = BOOL_FALSE;
    CamDeviceEeConfig_t cfg{};
    // The three sub-block flags come after the configuration here, while the getters for 2DNR and
    // GTM put theirs before it. The flags share one type, so a swapped pair would compile and
    // switch the wrong sub-block.
    int ret = TDatabaseEdgeEnhance_2_get(db, &enable, &hdr, &cfg, &ca, &curve, &dci);
    if (ret != 0) {
        return ret;
    }
    Switched(r, enable);
    ret = Configured(r, d, Call(r, KvoCamDeviceEeSetConfig, d, &cfg), enable,
                     {KvoCamDeviceEeEnable, KvoCamDeviceEeDisable});
    // The sub-blocks are switched in a fixed order, and each line takes the result of the one
    // before. If the curve switch is refused, DCI is left as the device had it and the curve's
    // result is returned.
    ret = Apply(r, d, ret, ca, {KvoCamDeviceEeCaEnable, KvoCamDeviceEeCaDisable});
    ret = Apply(r, d, ret, curve, {KvoCamDeviceEeCurveEnable, KvoCamDeviceEeCurveDisable});
    return Apply(r, d, ret, dci, {KvoCamDeviceEeDciEnable, KvoCamDeviceEeDciDisable});
}

int Gtm(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t hdr, Report &r)
{
    bool_t enable = BOOL_FALSE, bwc = BOOL_FALSE;
    CamDeviceGtmConfig_t cfg{};
    int ret = TDatabaseGlobalToneMapping_get(db, &enable, &hdr, &bwc, &cfg);
    if (ret != 0) {
        return ret;
    }
    Switched(r, enable);
    ret = Configured(r, d, Call(r, KvoCamDeviceGtmSetConfig, d, &cfg), enable,
                     {KvoCamDeviceGtmEnable, KvoCamDeviceGtmDisable});
    // Runs after the block's own switch and only if that succeeded. When the tuning turns the
    // block off, a refused configuration has already been dropped by Configured, so the correction
    // still gets its switch.
    return Apply(r, d, ret, bwc,
                 {KvoCamDeviceGtmBlackWhiteCorrectionEnable, KvoCamDeviceGtmBlackWhiteCorrectionDisable});
}

int Wdr(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t hdr, Report &r)
{
    bool_t enable = BOOL_FALSE;
    CamDeviceWdrConfig_t cfg{};
    CamDeviceWdrGammaUpConfig_t gammaUp{};
    const int ret = TDatabaseWideDynamicRange_5_2_get(db, &enable, &hdr, &cfg, &gammaUp);
    if (ret != 0) {
        return ret;
    }
    Switched(r, enable);
    // The two configurations count as one result. If the first is refused, the gamma-up one is not
    // sent; the block then stays without its enable call when the tuning wants it on, or still
    // gets its disable call when it does not.
    const int set = Steps([&] { return Call(r, KvoCamDeviceWdrSetConfig, d, &cfg); },
                          [&] { return Call(r, KvoCamDeviceWdrSetGammaUpConfig, d, &gammaUp); });
    return Configured(r, d, set, enable, {KvoCamDeviceWdrEnable, KvoCamDeviceWdrDisable});
}

int Dmsc(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t hdr, Report &r)
{
    bool_t enable = BOOL_FALSE, cac = BOOL_FALSE, demoire = BOOL_FALSE, depurple = BOOL_FALSE;
    bool_t sharpen = BOOL_FALSE, sharpenLine = BOOL_FALSE, skin = BOOL_FALSE;
    CamDeviceDmscConfig_t cfg{};
    // Six sub-block flags of the same type are filled by position, so their order must match the
    // getter's parameters; the compiler would not notice two of them exchanged.
    int ret = TDatabaseDemosaic_2_get(db, &enable, &hdr, &cfg, &cac, &demoire, &depurple, &sharpen, &sharpenLine,
                                      &skin);
    if (ret != 0) {
        return ret;
    }
    Switched(r, enable);
    ret = Configured(r, d, Call(r, KvoCamDeviceDmscSetConfig, d, &cfg), enable,
                     {KvoCamDeviceDmscEnable, KvoCamDeviceDmscDisable});
    // From here ret carries the first failure down the chain. A refused CAC switch with result 6
    // means the five switches after it are not called and 6 is returned. A new sub-block needs its
    // line in this chain and its two calls in the list at the top.
    ret = Apply(r, d, ret, cac, {KvoCamDeviceDmscCacEnable, KvoCamDeviceDmscCacDisable});
    ret = Apply(r, d, ret, demoire, {KvoCamDeviceDmscDemoireEnable, KvoCamDeviceDmscDemoireDisable});
    ret = Apply(r, d, ret, depurple, {KvoCamDeviceDmscDepurpleEnable, KvoCamDeviceDmscDepurpleDisable});
    ret = Apply(r, d, ret, sharpen, {KvoCamDeviceDmscSharpenEnable, KvoCamDeviceDmscSharpenDisable});
    ret = Apply(r, d, ret, sharpenLine, {KvoCamDeviceDmscSharpenLineEnable, KvoCamDeviceDmscSharpenLineDisable});
    return Apply(r, d, ret, skin, {KvoCamDeviceDmscSkinEnable, KvoCamDeviceDmscSkinDisable});
}

int Cproc(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t hdr, Report &r)
{
    bool_t enable = BOOL_FALSE;
    CamDeviceCprocConfig_t cfg{};
    CamDeviceCprocYuvRangeS_t range{};
    const int ret = TDatabaseColorProcess_1_0_get(db, &enable, &hdr, &cfg, &range);
    if (ret != 0) {
        return ret;
    }
    Switched(r, enable);
    // The YUV range travels in a call of its own, so both must be accepted before the block is
    // enabled. Steps keeps the first failure, and the report names which of the two was refused.
    const int set = Steps([&] { return Call(r, KvoCamDeviceCprocSetConfig, d, &cfg); },
                          [&] { return Call(r, KvoCamDeviceCprocSetRange, d, &range); });
    return Configured(r, d, set, enable, {KvoCamDeviceCprocEnable, KvoCamDeviceCprocDisable});
}

int Ae(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t, Report &r)
{
    bool_t enable = BOOL_FALSE;
    CamDeviceAeConfig_t cfg{};
    CamDeviceAeMode_t mode{};
    CamDeviceRoi_t roi{}, roi2{};
    CamDeviceExpTable_t table{};
    CamDeviceAeFrontGroundConfig_t front{};
    const int ret = TDatabaseAutoExposure_4_get(db, &enable, &cfg, &mode, &roi, &roi2, &table, &front);
    if (ret != 0) {
        return ret;
    }
    Switched(r, enable);
    // The block is enabled only after these four were accepted in turn. The structures are locals
    // passed by pointer, and the lambdas capture them by reference; that holds because Steps runs
    // the lambdas before it returns.
    const int set = Steps([&] { return Call(r, KvoCamDeviceAeSetConfig, d, &cfg); },
                          [&] { return Call(r, KvoCamDeviceAeSetMode, d, &mode); },
                          [&] { return Call(r, KvoCamDeviceAeSetRoi, d, &roi); },
                          [&] { return Call(r, KvoCamDeviceAeSetExpTable, d, &table); });
    return Configured(r, d, set, enable, {KvoCamDeviceAeEnable, KvoCamDeviceAeDisable});
}

int Awb(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t, Report &r)
{
    bool_t enable = BOOL_FALSE, awbEnable = BOOL_FALSE;
    CamDeviceAwbConfig_t cfg{};
    CamDeviceRoi_t roi{};
    CamDeviceAwbFrontGroundConfig_t front{};
    CamDeviceMetadataConfig_t meta{};
    CamDeviceAwbMode_t mode{};
    const int ret = TDatabaseAutoWhiteBalance_4_get(db, &enable, &cfg, &roi, &front, &meta, &awbEnable, &mode);
    if (ret != 0) {
        return ret;
    }
    Switched(r, enable);
    // Configuration, mode and region form one result, as for AE. With the block off, a refused
    // configuration skips the other two and goes straight to the disable call.
    const int set = Steps([&] { return Call(r, KvoCamDeviceAwbSetConfig, d, &cfg); },
                          [&] { return Call(r, KvoCamDeviceAwbSetMode, d, &mode); },
                          [&] { return Call(r, KvoCamDeviceAwbSetRoi, d, &roi); });
    return Configured(r, d, set, enable, {KvoCamDeviceAwbEnable, KvoCamDeviceAwbDisable});
}

}  // namespace

// The order of this table is the order in which the device is set up, and the name is what a
// refusal carries as its block. Blocks with one configuration and one switch use Plain or WithHdr,
// depending on whether their getter takes the HDR flag; the others have their own function. A
// wrong getter or setter type in a template argument fails to compile.
const BlockLoad kBlockLoads[] = {
    {"BLS", Bls},
    {"DG", Plain<CamDeviceDgConfig_t, TDatabaseDigitalGain_get, KvoCamDeviceDgSetConfig, KvoCamDeviceDgEnable,
                 KvoCamDeviceDgDisable>},
    {"2DNR_5_2", Nr2d},
    {"WB_1_1", Plain<CamDeviceWbConfig_t, TDatabaseWhiteBalance_1_1_get, KvoCamDeviceWbSetConfig, KvoCamDeviceWbEnable,
                 KvoCamDeviceWbDisable>},
    {"CCM_1_1", Plain<CamDeviceCcmConfig_t, TDatabaseColorCorrectionMatrix_1_1_get, KvoCamDeviceCcmSetConfig,
                  KvoCamDeviceCcmEnable, KvoCamDeviceCcmDisable>},
    {"GE", WithHdr<CamDeviceGeConfig_t, TDatabaseGreenEquilibration_get, KvoCamDeviceGeSetConfig, KvoCamDeviceGeEnable,
                   KvoCamDeviceGeDisable>},
    {"DPCC", WithHdr<CamDeviceDpccConfig_t, TDatabaseDefectPixelClusterCorrection_get, KvoCamDeviceDpccSetConfig,
                     KvoCamDeviceDpccEnable, KvoCamDeviceDpccDisable>},
    {"LSC_3", WithHdr<CamDeviceLscConfig_t, TDatabaseLensShadingCorrection_3_get, KvoCamDeviceLscSetConfig,
                    KvoCamDeviceLscEnable, KvoCamDeviceLscDisable>},
    {"GC_2", WithHdr<CamDeviceGcConfig_t, TDatabaseGammaCorrection_2_get, KvoCamDeviceGcSetConfig, KvoCamDeviceGcEnable,
                   KvoCamDeviceGcDisable>},
    {"CPD_1_1", Cpd},
    {"EE_2", Ee},
    {"GTM", Gtm},
    {"WDR_5_2", Wdr},
    {"DMSC_2", Dmsc},
    {"CP_1_0", Cproc},
    {"AE_4", Ae},
    {"AWB_4", Awb},
};
const size_t kBlockLoadCount = sizeof kBlockLoads / sizeof kBlockLoads[0];

// A block that fails ends the load at once, and the blocks before it keep what they were given;
// nothing is rolled back. If WB_1_1 fails, BLS, DG and 2DNR_5_2 have already been applied and
// CCM_1_1 onwards is not touched.
int LoadPipeline(TDatabaseHandle_t db, CamDeviceHandle_t device, bool hdr, CamCommonRefusalSink_t sink, void *context)
{
    for (const BlockLoad &b : kBlockLoads) {
        // A fresh report for each block, so that the enabled flag of the previous one cannot leak
        // into this one's refusals. It starts as off until the loader has read the tuning.
        Report report{sink, context, b.name, false};
        if (const int ret = b.load(db, device, hdr ? BOOL_TRUE : BOOL_FALSE, report); ret != 0) {
            return ret;
        }
    }
    return 0;
}

}  // namespace snapctl
