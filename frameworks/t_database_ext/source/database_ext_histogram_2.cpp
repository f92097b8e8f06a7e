/*
 * Hands out this histogram's mode and window and stores measured bins, through two different maps,
 * so a set does not alter those settings.
 */
#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseHistogram_2_get(TDatabaseHandle_t handle, bool_t* pEnable, CamDeviceHist256Config_t* pConfig2) {
  return enableAndConfig<TDatabaseHistogram_2_t>(TCOMMON_TRACER_SITE, handle, TBX_MAP(histogram2), pEnable, pConfig2);
}

int TDatabaseHistogram_2_set(TDatabaseHandle_t handle, CamDeviceHist256Bins_t* pConfig3) {
  return configInto<TDatabaseHistogram_2_t>(TCOMMON_TRACER_SITE, handle, TBX_MAP(histogramBins), pConfig3);
}
