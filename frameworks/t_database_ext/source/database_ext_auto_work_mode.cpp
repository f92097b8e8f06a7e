#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseAutoWorkMode_get(TDatabaseHandle_t handle, CamDeviceModuleAutoCtrlConfig_t* pConfig2) {
  return withRecord<TDatabaseAutoWorkMode_t>(
      TCOMMON_TRACER_SITE, handle, [&](auto& record) { maps::autoWorkMode(ToDevice{}, record, *pConfig2); }, pConfig2);
}

int TDatabaseAutoWorkMode_set(TDatabaseHandle_t handle, CamDeviceModuleAutoCtrlConfig_t* pConfig3) {
  return withRecord<TDatabaseAutoWorkMode_t>(
      TCOMMON_TRACER_SITE, handle, [&](auto& record) { maps::autoWorkMode(ToRecord{}, record, *pConfig3); }, pConfig3);
}
