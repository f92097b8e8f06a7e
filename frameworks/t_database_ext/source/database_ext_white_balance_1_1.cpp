#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseWhiteBalance_1_1_get(TDatabaseHandle_t handle, bool_t* pEnable, CamDeviceWbConfig_t* pConfig2) {
  return enableAndConfig<TDatabaseWhiteBalance_1_1_t>(
      TCOMMON_TRACER_SITE, handle, [](auto move, auto& record, auto& config) { maps::whiteBalance(move, record, config.manualCfg); },
      pEnable, pConfig2);
}

int TDatabaseWhiteBalance_1_1_set(TDatabaseHandle_t handle, CamDeviceManualWbConfig_t* pConfig3) {
  return configInto<TDatabaseWhiteBalance_1_1_t>(TCOMMON_TRACER_SITE, handle, TBX_MAP(whiteBalance), pConfig3);
}
