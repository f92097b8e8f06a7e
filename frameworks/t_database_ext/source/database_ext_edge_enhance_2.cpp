/*
 * Copies edge-enhancement settings between the tuning records and the camera device. The getter
 * serves the manual and the automatic part in one call, and the setter writes the manual record
 * through the same edgeEnhance map.
 */
#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseEdgeEnhance_2_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr, CamDeviceEeConfig_t* pConfig2,
                               bool_t* pCaEn, bool_t* pCurveEn, bool_t* pDciEn) {
  return manualAndAuto<TDatabaseEdgeEnhance_2_t, TDatabaseAutoEdgeEnhance_2_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](TDatabaseEdgeEnhance_2_t& record) {
        assign(*pEnable, record.enable);
        // These three switches are outside the map, so the getter copies them by hand and the
        // setter leaves them unchanged.
        assign(*pCaEn, record.caEnable);
        assign(*pCurveEn, record.curveEnable);
        assign(*pDciEn, record.dciEnable);
        maps::edgeEnhance(ToDevice{}, record, pConfig2->manualCfg);
      },
      [&](TDatabaseAutoEdgeEnhance_2_t& record) {
        autoTable(record, pHdr, pConfig2->mode, pConfig2->autoCfg, TBX_MAP(edgeEnhanceTable));
      },
      pEnable, pHdr, pConfig2, pCaEn, pCurveEn, pDciEn);
}

int TDatabaseEdgeEnhance_2_set(TDatabaseHandle_t handle, CamDeviceEeManualConfig_t* pConfig3) {
  return withRecord<TDatabaseEdgeEnhance_2_t>(
      TCOMMON_TRACER_SITE, handle, [&](auto& record) { maps::edgeEnhance(ToRecord{}, record, *pConfig3); }, pConfig3);
}
