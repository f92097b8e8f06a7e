#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseAutoWhiteBalance_4_get(TDatabaseHandle_t handle, bool_t* pEnable, CamDeviceAwbConfig_t* pConfig2,
                                    CamDeviceRoi_t* pConfig3, CamDeviceAwbFrontGroundConfig_t* pConfig4,
                                    CamDeviceMetadataConfig_t* pImageMetadataCfg, bool_t* pAwbEnable,
                                    CamDeviceAwbMode_t* pAwbMode) {
  // Both records are queried before the first write, so a failing query leaves every output as it was.
  TDatabaseAutoWhiteBalance_4_t* pAwb = nullptr;
  return manualAndAuto<TDatabaseAutoWhiteBalance_4_t, TDatabase3AInterface_2_t>(
      TCOMMON_TRACER_SITE, handle, [&](TDatabaseAutoWhiteBalance_4_t& record) { pAwb = &record; },
      [&](TDatabase3AInterface_2_t& interface) {
        assign(*pEnable, pAwb->enable);
        assign(*pAwbMode, pAwb->mode);
        maps::autoWhiteBalance(ToDevice{}, *pAwb, *pConfig2);
        maps::region(pAwb->roiNum, pAwb->roiWeight, pAwb->roiWindow, bounded(pAwb->roiNum, std::size(pAwb->roiWindow)),
                     *pConfig3);
        maps::autoWhiteBalanceFace(ToDevice{}, *pAwb, *pConfig4);
        // Written whether or not the 3A interface drives the white balance, so that every output is set.
        assign(*pAwbEnable, interface.awbEnable);
        assign(pImageMetadataCfg->metaInfo.analogGain[0], interface.sensorGain);
        assign(pImageMetadataCfg->metaInfo.integrationTime[0], interface.integrationTime);
      },
      pEnable, pConfig2, pConfig3, pConfig4, pImageMetadataCfg, pAwbEnable, pAwbMode);
}

int TDatabaseAutoWhiteBalance_4_set(TDatabaseHandle_t handle, CamDeviceAwbTemWeight_t* pConfig2) {
  return withRecord<TDatabaseAutoWhiteBalance_4_t>(
      TCOMMON_TRACER_SITE, handle, [&](auto& record) { assign(record.awbTemWeight, *pConfig2); }, pConfig2);
}
