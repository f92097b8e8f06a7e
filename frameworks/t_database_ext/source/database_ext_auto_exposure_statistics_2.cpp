#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseAutoExposureStatistics_2_get(TDatabaseHandle_t handle, bool_t* pEnable, CamDeviceExpV2Config_t* pConfig2,
                                          CamDeviceWindow_t* pConfig3) {
  return withRecord<TDatabaseAutoExposureStatistics_2_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](TDatabaseAutoExposureStatistics_2_t& record) {
        assign(*pEnable, record.enable);
        maps::exposureStatisticsConfig(ToDevice{}, record, *pConfig2);
        maps::rectangleWindow(ToDevice{}, record.rectangle, *pConfig3);
      },
      pEnable, pConfig2, pConfig3);
}

int TDatabaseAutoExposureStatistics_2_set(TDatabaseHandle_t handle, CamDeviceExpV2Statistics_t* pConfig2,
                                          CamDeviceWindow_t* pConfig3) {
  return withRecord<TDatabaseAutoExposureStatistics_2_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](TDatabaseAutoExposureStatistics_2_t& record) {
        maps::exposureStatistics(ToRecord{}, record.statistics, *pConfig2);
        maps::rectangleWindow(ToRecord{}, record.rectangle, *pConfig3);
      },
      pConfig2, pConfig3);
}
