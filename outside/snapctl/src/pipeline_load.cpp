// The bridge turns each block's records into the camera device's configuration; the
// configuration is set first, then the block switched as the tuning says. The tables of the
// linear (not HDR) set are used.
#include "pipeline_load.h"

#include "snapdev.h"
#include "t_database_ext.h"

namespace snapctl {
namespace {

template <class Cfg>
using Set = int (*)(CamDeviceHandle_t, Cfg *);
using Switch = int (*)(CamDeviceHandle_t);

int Apply(CamDeviceHandle_t d, int ret, bool_t enable, Switch on, Switch off)
{
    return ret != 0 ? ret : (enable == BOOL_TRUE ? on(d) : off(d));
}

// Blocks whose getter takes (enable, configuration).
template <class Cfg, int (*Get)(TDatabaseHandle_t, bool_t *, Cfg *), Set<Cfg> SetCfg, Switch On, Switch Off>
int Plain(TDatabaseHandle_t db, CamDeviceHandle_t d)
{
    bool_t enable = BOOL_FALSE;
    Cfg cfg{};
    int ret = Get(db, &enable, &cfg);
    if (ret == 0) {
        ret = SetCfg(d, &cfg);
    }
    return Apply(d, ret, enable, On, Off);
}

// Blocks whose getter takes (enable, HDR, configuration).
template <class Cfg, int (*Get)(TDatabaseHandle_t, bool_t *, bool_t *, Cfg *), Set<Cfg> SetCfg, Switch On,
          Switch Off>
int WithHdr(TDatabaseHandle_t db, CamDeviceHandle_t d)
{
    bool_t enable = BOOL_FALSE;
    bool_t hdr = BOOL_FALSE;
    Cfg cfg{};
    int ret = Get(db, &enable, &hdr, &cfg);
    if (ret == 0) {
        ret = SetCfg(d, &cfg);
    }
    return Apply(d, ret, enable, On, Off);
}

int Nr2d(TDatabaseHandle_t db, CamDeviceHandle_t d)
{
    bool_t enable = BOOL_FALSE, hdr = BOOL_FALSE, luma = BOOL_FALSE;
    CamDevice2DnrConfig_t cfg{};
    int ret = TDatabase2DNoiseReduction_5_2_get(db, &enable, &hdr, &luma, &cfg);
    if (ret == 0) {
        ret = KvoCamDevice2DnrSetConfig(d, &cfg);
    }
    ret = Apply(d, ret, enable, KvoCamDevice2DnrEnable, KvoCamDevice2DnrDisable);
    return Apply(d, ret, luma, KvoCamDevice2DnrLumaEnable, KvoCamDevice2DnrLumaDisable);
}

int Bls(TDatabaseHandle_t db, CamDeviceHandle_t d)
{
    bool_t hdr = BOOL_FALSE;
    CamDeviceBlsConfig_t cfg{};
    uint8_t bitWidth = 0;
    int ret = TDatabaseBlackLevelSubtraction_get(db, &hdr, &cfg, &bitWidth);
    if (ret == 0) {
        ret = KvoCamDeviceBlsSetConfig(d, &cfg);
    }
    return ret != 0 ? ret : KvoCamDeviceBlsSetBitWidth(d, bitWidth);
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
};
const size_t kBlockLoadCount = sizeof kBlockLoads / sizeof kBlockLoads[0];

int LoadPipeline(TDatabaseHandle_t db, CamDeviceHandle_t device)
{
    for (const BlockLoad &b : kBlockLoads) {
        if (const int ret = b.load(db, device); ret != 0) {
            return ret;
        }
    }
    return 0;
}

}  // namespace snapctl
