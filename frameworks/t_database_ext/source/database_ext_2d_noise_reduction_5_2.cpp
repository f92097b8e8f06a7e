#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabase2DNoiseReduction_5_2_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr,
                                      bool_t* pLumaCtrolEnable, CamDevice2DnrConfig_t* pConfig2) {
  return manualAndAuto<TDatabase2DNoiseReduction_5_2_t, TDatabaseAuto2DNoiseReduction_5_2_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](TDatabase2DNoiseReduction_5_2_t& record) {
        assign(*pEnable, record.enable);
        assign(*pLumaCtrolEnable, record.lumaCtrolEnable);
        maps::noiseReduction(ToDevice{}, record, pConfig2->manualCfg);
      },
      [&](TDatabaseAuto2DNoiseReduction_5_2_t& record) {
        autoTable(record, pHdr, pConfig2->configMode, pConfig2->autoCfg, TBX_MAP(noiseReductionTable));
      },
      pEnable, pHdr, pLumaCtrolEnable, pConfig2);
}

int TDatabase2DNoiseReduction_5_2_set(TDatabaseHandle_t handle, CamDevice2DnrManualConfig_t* pConfig2) {
  return withRecord<TDatabase2DNoiseReduction_5_2_t>(
      TCOMMON_TRACER_SITE, handle, [&](auto& record) { maps::noiseReduction(ToRecord{}, record, *pConfig2); },
      pConfig2);
}
