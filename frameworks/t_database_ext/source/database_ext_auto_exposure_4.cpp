#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseAutoExposure_4_get(TDatabaseHandle_t handle, bool_t* pEnable, CamDeviceAeConfig_t* pConfig2,
                                CamDeviceAeMode_t* pConfig3, CamDeviceRoi_t* pConfig4, CamDeviceRoi_t* pConfig5,
                                CamDeviceExpTable_t* pConfig6, CamDeviceAeFrontGroundConfig_t* pConfig7) {
  return withRecord<TDatabaseAutoExposure_4_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](TDatabaseAutoExposure_4_t& record) {
        assign(*pEnable, record.enable);
        maps::autoExposure(ToDevice{}, record, *pConfig2);
        maps::autoExposureMode(ToDevice{}, record, *pConfig3);
        // The exposure region uses roiNum windows (a record may claim up to 255), the second
        // region always all 25.
        maps::region(record.roiNum, record.roiWeight, record.roiWindow, bounded(record.roiNum, std::size(record.roiWindow)),
                     *pConfig4);
        maps::region(record.expV3RoiNum, record.expV3RoiWeight, record.expV3RoiWindow, std::size(record.expV3RoiWindow),
                     *pConfig5);
        maps::exposureTable(ToDevice{}, record, *pConfig6);
        maps::frontGround(ToDevice{}, record, *pConfig7);
      },
      pEnable, pConfig2, pConfig3, pConfig4, pConfig5, pConfig6, pConfig7);
}

int TDatabaseAutoExposure_4_set(TDatabaseHandle_t handle, CamDeviceAeResult_t* pConfig8) {
  return configInto<TDatabaseAutoExposure_4_t>(TCOMMON_TRACER_SITE, handle, TBX_MAP(autoExposureResult), pConfig8);
}
