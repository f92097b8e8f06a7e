#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseWideDynamicRange_5_2_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr,
                                      CamDeviceWdrConfig_t* pConfig2, CamDeviceWdrGammaUpConfig_t* pConfigGammaUp) {
  return manualAndAuto<TDatabaseWideDynamicRange_5_2_t, TDatabaseAutoWideDynamicRange_5_2_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](TDatabaseWideDynamicRange_5_2_t& record) {
        assign(*pEnable, record.enable);
        maps::wideDynamicRange(ToDevice{}, record, pConfig2->manualCfg);
        maps::wideDynamicRangeGammaUp(ToDevice{}, record, *pConfigGammaUp);
      },
      [&](TDatabaseAutoWideDynamicRange_5_2_t& record) {
        auto& table = autoTable(record, pHdr, pConfig2->configMode, pConfig2->autoCfg, TBX_MAP(wideDynamicRangeTable));
        pConfig2->autoCfg.edrLevel = edrLevel(table.edr);
      },
      pEnable, pHdr, pConfig2, pConfigGammaUp);
}

int TDatabaseWideDynamicRange_5_2_set(TDatabaseHandle_t handle, CamDeviceWdrManualConfig_t* pConfig3,
                                      CamDeviceWdrGammaUpConfig_t* pConfigGammaUp) {
  return withRecord<TDatabaseWideDynamicRange_5_2_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](auto& record) {
        maps::wideDynamicRange(ToRecord{}, record, *pConfig3);
        maps::wideDynamicRangeGammaUp(ToRecord{}, record, *pConfigGammaUp);
      },
      pConfig3, pConfigGammaUp);
}
