/*
 * Hands out the histogram unit's settings and stores measured bins; the two directions use
 * different maps, so a set leaves the record's settings unchanged.
 */
#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseHistogram_get(TDatabaseHandle_t handle, bool_t* pEnable, CamDeviceHist64Config_t* pConfig2) {
  return enableAndConfig<TDatabaseHistogram_t>(TCOMMON_TRACER_SITE, handle, TBX_MAP(histogram), pEnable, pConfig2);
}

int TDatabaseHistogram_set(TDatabaseHandle_t handle, CamDeviceHist64Bins_t* pConfig3) {
  return configInto<TDatabaseHistogram_t>(TCOMMON_TRACER_SITE, handle, TBX_MAP(histogramBins), pConfig3);
}
