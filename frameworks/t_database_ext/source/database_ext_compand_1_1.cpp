/*
 * Carries the expand curves between the compand record and the camera device, walking one map both
 * ways; the getter also takes an enable pointer, while the setter passes on the curves alone.
 */
#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseCompand_1_1_get(TDatabaseHandle_t handle, bool_t* pEnable, CamDeviceCpdConfig_t* pConfig2) {
  return enableAndConfig<TDatabaseCompand_1_1_t>(
      TCOMMON_TRACER_SITE, handle,
      [](auto move, auto& record, CamDeviceCpdConfig_t& config) {
        // Fills expandCfg and no other part of config.
        maps::compand(move, record, config.expandCfg);
        // The record keeps no output-curve switch; nothing downstream reads it.
        config.expandCfg.expandUseOutYcurve = BOOL_FALSE;
      },
      pEnable, pConfig2);
}

int TDatabaseCompand_1_1_set(TDatabaseHandle_t handle, CamDeviceExpandConfig_t* pConfig3) {
  return configInto<TDatabaseCompand_1_1_t>(TCOMMON_TRACER_SITE, handle, TBX_MAP(compand), pConfig3);
}
