/*
 * Copies colour-processing settings between the tuning records and the camera-device structures.
 * The getter reads a manual and an automatic record, and the setter writes the manual one. Both
 * walk colorProcess and colorProcessRange, with opposite direction tags.
 */
#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseColorProcess_1_0_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr,
                                  CamDeviceCprocConfig_t* pConfig2, CamDeviceCprocYuvRangeS_t* pYuvRange) {
  return manualAndAuto<TDatabaseColorProcess_1_0_t, TDatabaseAutoColorProcess_1_0_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](TDatabaseColorProcess_1_0_t& record) {
        assign(*pEnable, record.enable);
        maps::colorProcessRange(ToDevice{}, record, *pYuvRange);
        maps::colorProcess(ToDevice{}, record, pConfig2->manualCfg);
      },
      [&](TDatabaseAutoColorProcess_1_0_t& record) {
        // autoTable is handed pHdr, configMode and autoCfg but not manualCfg, so the values taken
        // from the manual record stay intact.
        autoTable(record, pHdr, pConfig2->configMode, pConfig2->autoCfg, TBX_MAP(colorProcessTable));
      },
      pEnable, pHdr, pConfig2, pYuvRange);
}

int TDatabaseColorProcess_1_0_set(TDatabaseHandle_t handle, CamDeviceCprocManualConfig_t* pConfig3,
                                  CamDeviceCprocYuvRangeS_t* pConfig4) {
  return withRecord<TDatabaseColorProcess_1_0_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](auto& record) {
        // The record's enable keeps its value, as no argument brings one.
        maps::colorProcess(ToRecord{}, record, *pConfig3);
        maps::colorProcessRange(ToRecord{}, record, *pConfig4);
      },
      pConfig3, pConfig4);
}
