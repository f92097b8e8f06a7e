// The bridge turns each block's records into the camera device's configuration; the
// configuration is set first, then the block and its sub-blocks switched as the tuning says.
// The tuning's HDR tables are taken for an HDR sensor mode, the linear ones otherwise. A block
// the tuning switches off is switched off even when the device refuses its configuration: an
// untuned record (all zero, as the database starts) is no reason to fail the load, and the
// device keeps the configuration it had.
#include "pipeline_load.h"

#include "snapdev.h"
#include "t_database_ext.h"

namespace snapctl {
namespace {

template <class Cfg>
using Set = int (*)(CamDeviceHandle_t, Cfg *);
using Switch = int (*)(CamDeviceHandle_t);

struct Toggle {
    Switch on, off;
};

// The block's switch after its configuration's set answered set.
int Configured(CamDeviceHandle_t d, int set, bool_t enable, Toggle t)
{
    if (enable == BOOL_TRUE) {
        return set != 0 ? set : t.on(d);
    }
    return t.off(d);
}

// A sub-block's switch once the block is through.
int Apply(CamDeviceHandle_t d, int ret, bool_t enable, Toggle t)
{
    return ret != 0 ? ret : (enable == BOOL_TRUE ? t.on(d) : t.off(d));
}

// The calls in their order; the first failure ends them.
template <class... Fn>
int Steps(Fn... step)
{
    int ret = 0;
    ((ret = ret != 0 ? ret : step()), ...);
    return ret;
}

// Blocks whose getter takes (enable, configuration).
template <class Cfg, int (*Get)(TDatabaseHandle_t, bool_t *, Cfg *), Set<Cfg> SetCfg, Switch On, Switch Off>
int Plain(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t)
{
    bool_t enable = BOOL_FALSE;
    Cfg cfg{};
    const int ret = Get(db, &enable, &cfg);
    return ret != 0 ? ret : Configured(d, SetCfg(d, &cfg), enable, {On, Off});
}

// Blocks whose getter takes (enable, HDR, configuration).
template <class Cfg, int (*Get)(TDatabaseHandle_t, bool_t *, bool_t *, Cfg *), Set<Cfg> SetCfg, Switch On,
          Switch Off>
int WithHdr(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t hdr)
{
    bool_t enable = BOOL_FALSE;
    Cfg cfg{};
    const int ret = Get(db, &enable, &hdr, &cfg);
    return ret != 0 ? ret : Configured(d, SetCfg(d, &cfg), enable, {On, Off});
}

int Nr2d(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t hdr)
{
    bool_t enable = BOOL_FALSE, luma = BOOL_FALSE;
    CamDevice2DnrConfig_t cfg{};
    int ret = TDatabase2DNoiseReduction_5_2_get(db, &enable, &hdr, &luma, &cfg);
    if (ret != 0) {
        return ret;
    }
    ret = Configured(d, KvoCamDevice2DnrSetConfig(d, &cfg), enable,
                     {KvoCamDevice2DnrEnable, KvoCamDevice2DnrDisable});
    return Apply(d, ret, luma, {KvoCamDevice2DnrLumaEnable, KvoCamDevice2DnrLumaDisable});
}

int Bls(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t hdr)
{
    CamDeviceBlsConfig_t cfg{};
    uint8_t bitWidth = 0;
    int ret = TDatabaseBlackLevelSubtraction_get(db, &hdr, &cfg, &bitWidth);
    if (ret == 0) {
        ret = KvoCamDeviceBlsSetConfig(d, &cfg);
    }
    return ret != 0 ? ret : KvoCamDeviceBlsSetBitWidth(d, bitWidth);
}

int Cpd(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t)
{
    bool_t enable = BOOL_FALSE;
    CamDeviceCpdConfig_t cfg{};
    const int ret = TDatabaseCompand_1_1_get(db, &enable, &cfg);
    return ret != 0 ? ret
                    : Configured(d, KvoCamDeviceCpdSetConfig(d, CAMDEV_CPD_TYPE_EXPAND, &cfg), enable,
                                 {KvoCamDeviceCpdExpandEnable, KvoCamDeviceCpdExpandDisable});
}

int Ee(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t hdr)
{
    bool_t enable = BOOL_FALSE, ca = BOOL_FALSE, curve = BOOL_FALSE, dci = BOOL_FALSE;
    CamDeviceEeConfig_t cfg{};
    int ret = TDatabaseEdgeEnhance_2_get(db, &enable, &hdr, &cfg, &ca, &curve, &dci);
    if (ret != 0) {
        return ret;
    }
    ret = Configured(d, KvoCamDeviceEeSetConfig(d, &cfg), enable, {KvoCamDeviceEeEnable, KvoCamDeviceEeDisable});
    ret = Apply(d, ret, ca, {KvoCamDeviceEeCaEnable, KvoCamDeviceEeCaDisable});
    ret = Apply(d, ret, curve, {KvoCamDeviceEeCurveEnable, KvoCamDeviceEeCurveDisable});
    return Apply(d, ret, dci, {KvoCamDeviceEeDciEnable, KvoCamDeviceEeDciDisable});
}

int Gtm(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t hdr)
{
    bool_t enable = BOOL_FALSE, bwc = BOOL_FALSE;
    CamDeviceGtmConfig_t cfg{};
    int ret = TDatabaseGlobalToneMapping_get(db, &enable, &hdr, &bwc, &cfg);
    if (ret != 0) {
        return ret;
    }
    ret = Configured(d, KvoCamDeviceGtmSetConfig(d, &cfg), enable,
                     {KvoCamDeviceGtmEnable, KvoCamDeviceGtmDisable});
    return Apply(d, ret, bwc, {KvoCamDeviceGtmBlackWhiteCorrectionEnable, KvoCamDeviceGtmBlackWhiteCorrectionDisable});
}

int Wdr(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t hdr)
{
    bool_t enable = BOOL_FALSE;
    CamDeviceWdrConfig_t cfg{};
    CamDeviceWdrGammaUpConfig_t gammaUp{};
    const int ret = TDatabaseWideDynamicRange_5_2_get(db, &enable, &hdr, &cfg, &gammaUp);
    if (ret != 0) {
        return ret;
    }
    const int set = Steps([&] { return KvoCamDeviceWdrSetConfig(d, &cfg); },
                          [&] { return KvoCamDeviceWdrSetGammaUpConfig(d, &gammaUp); });
    return Configured(d, set, enable, {KvoCamDeviceWdrEnable, KvoCamDeviceWdrDisable});
}

int Dmsc(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t hdr)
{
    bool_t enable = BOOL_FALSE, cac = BOOL_FALSE, demoire = BOOL_FALSE, depurple = BOOL_FALSE;
    bool_t sharpen = BOOL_FALSE, sharpenLine = BOOL_FALSE, skin = BOOL_FALSE;
    CamDeviceDmscConfig_t cfg{};
    int ret = TDatabaseDemosaic_2_get(db, &enable, &hdr, &cfg, &cac, &demoire, &depurple, &sharpen, &sharpenLine,
                                      &skin);
    if (ret != 0) {
        return ret;
    }
    ret = Configured(d, KvoCamDeviceDmscSetConfig(d, &cfg), enable,
                     {KvoCamDeviceDmscEnable, KvoCamDeviceDmscDisable});
    ret = Apply(d, ret, cac, {KvoCamDeviceDmscCacEnable, KvoCamDeviceDmscCacDisable});
    ret = Apply(d, ret, demoire, {KvoCamDeviceDmscDemoireEnable, KvoCamDeviceDmscDemoireDisable});
    ret = Apply(d, ret, depurple, {KvoCamDeviceDmscDepurpleEnable, KvoCamDeviceDmscDepurpleDisable});
    ret = Apply(d, ret, sharpen, {KvoCamDeviceDmscSharpenEnable, KvoCamDeviceDmscSharpenDisable});
    ret = Apply(d, ret, sharpenLine, {KvoCamDeviceDmscSharpenLineEnable, KvoCamDeviceDmscSharpenLineDisable});
    return Apply(d, ret, skin, {KvoCamDeviceDmscSkinEnable, KvoCamDeviceDmscSkinDisable});
}

int Cproc(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t hdr)
{
    bool_t enable = BOOL_FALSE;
    CamDeviceCprocConfig_t cfg{};
    CamDeviceCprocYuvRangeS_t range{};
    const int ret = TDatabaseColorProcess_1_0_get(db, &enable, &hdr, &cfg, &range);
    if (ret != 0) {
        return ret;
    }
    const int set = Steps([&] { return KvoCamDeviceCprocSetConfig(d, &cfg); },
                          [&] { return KvoCamDeviceCprocSetRange(d, &range); });
    return Configured(d, set, enable, {KvoCamDeviceCprocEnable, KvoCamDeviceCprocDisable});
}

int Ae(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t)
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
    const int set = Steps([&] { return KvoCamDeviceAeSetConfig(d, &cfg); },
                          [&] { return KvoCamDeviceAeSetMode(d, &mode); },
                          [&] { return KvoCamDeviceAeSetRoi(d, &roi); },
                          [&] { return KvoCamDeviceAeSetExpTable(d, &table); });
    return Configured(d, set, enable, {KvoCamDeviceAeEnable, KvoCamDeviceAeDisable});
}

int Awb(TDatabaseHandle_t db, CamDeviceHandle_t d, bool_t)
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
    const int set = Steps([&] { return KvoCamDeviceAwbSetConfig(d, &cfg); },
                          [&] { return KvoCamDeviceAwbSetMode(d, &mode); },
                          [&] { return KvoCamDeviceAwbSetRoi(d, &roi); });
    return Configured(d, set, enable, {KvoCamDeviceAwbEnable, KvoCamDeviceAwbDisable});
}

}  // namespace

const BlockLoad kBlockLoads[] = {
    {"BLS", Bls},
    {"DG", Plain<CamDeviceDgConfig_t, TDatabaseDigitalGain_get, KvoCamDeviceDgSetConfig, KvoCamDeviceDgEnable,
                 KvoCamDeviceDgDisable>},
    {"2DNR", Nr2d},
    {"WB", Plain<CamDeviceWbConfig_t, TDatabaseWhiteBalance_1_1_get, KvoCamDeviceWbSetConfig, KvoCamDeviceWbEnable,
                 KvoCamDeviceWbDisable>},
    {"CCM", Plain<CamDeviceCcmConfig_t, TDatabaseColorCorrectionMatrix_1_1_get, KvoCamDeviceCcmSetConfig,
                  KvoCamDeviceCcmEnable, KvoCamDeviceCcmDisable>},
    {"GE", WithHdr<CamDeviceGeConfig_t, TDatabaseGreenEquilibration_get, KvoCamDeviceGeSetConfig, KvoCamDeviceGeEnable,
                   KvoCamDeviceGeDisable>},
    {"DPCC", WithHdr<CamDeviceDpccConfig_t, TDatabaseDefectPixelClusterCorrection_get, KvoCamDeviceDpccSetConfig,
                     KvoCamDeviceDpccEnable, KvoCamDeviceDpccDisable>},
    {"LSC", WithHdr<CamDeviceLscConfig_t, TDatabaseLensShadingCorrection_3_get, KvoCamDeviceLscSetConfig,
                    KvoCamDeviceLscEnable, KvoCamDeviceLscDisable>},
    {"GC", WithHdr<CamDeviceGcConfig_t, TDatabaseGammaCorrection_2_get, KvoCamDeviceGcSetConfig, KvoCamDeviceGcEnable,
                   KvoCamDeviceGcDisable>},
    {"CPD", Cpd},
    {"EE", Ee},
    {"GTM", Gtm},
    {"WDR", Wdr},
    {"DMSC", Dmsc},
    {"CPROC", Cproc},
    {"AE", Ae},
    {"AWB", Awb},
};
const size_t kBlockLoadCount = sizeof kBlockLoads / sizeof kBlockLoads[0];

int LoadPipeline(TDatabaseHandle_t db, CamDeviceHandle_t device, bool hdr)
{
    for (const BlockLoad &b : kBlockLoads) {
        if (const int ret = b.load(db, device, hdr ? BOOL_TRUE : BOOL_FALSE); ret != 0) {
            return ret;
        }
    }
    return 0;
}

}  // namespace snapctl
