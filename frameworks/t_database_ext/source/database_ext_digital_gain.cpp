/*
 * Copies the four channel gains between the digital-gain record and the camera device's manual
 * configuration; the getter also takes an enable pointer, the setter passes the gains alone.
 */
#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseDigitalGain_get(TDatabaseHandle_t handle, bool_t* pEnable, CamDeviceDgConfig_t* pConfig2) {
  return enableAndConfig<TDatabaseDigitalGain_t>(
      TCOMMON_TRACER_SITE, handle, [](auto move, auto& record, auto& config) { maps::digitalGain(move, record, config.manualCfg); },
      pEnable, pConfig2);
}

int TDatabaseDigitalGain_set(TDatabaseHandle_t handle, CamDeviceDgManualConfig_t* pConfig3) {
  return configInto<TDatabaseDigitalGain_t>(TCOMMON_TRACER_SITE, handle, TBX_MAP(digitalGain), pConfig3);
}
