/*
 * Copies demosaic settings between the tuning records and the camera device. The getter fills
 * manualCfg and the separate switches from the manual record, and the automatic part from the
 * other record. The setter also opens both records, because its two switches belong to different
 * ones.
 */
#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseDemosaic_2_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr, CamDeviceDmscConfig_t* pConfig2,
                            bool_t* pCacEnable, bool_t* pDeMoireEnable, bool_t* pDePurpleEnable,
                            bool_t* pSharpenEnable, bool_t* pSharpenLineEnable, bool_t* pSkinEnable) {
  return manualAndAuto<TDatabaseDeMosaic_2_t, TDatabaseAutoDeMosaic_2_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](TDatabaseDeMosaic_2_t& record) {
        assign(*pEnable, record.enable);
        // The feature switches leave through separate pointers because the demosaic map carries
        // their parameters but not the switches themselves.
        assign(*pCacEnable, record.dmscCacEnable);
        assign(*pDeMoireEnable, record.dmscDeMoireEnable);
        assign(*pDePurpleEnable, record.dmscDePurpleEnable);
        assign(*pSharpenEnable, record.dmscSharpenEnable);
        assign(*pSharpenLineEnable, record.dmscSharpenLineEnable);
        assign(*pSkinEnable, record.dmscSkinEnable);
        maps::demosaic(ToDevice{}, record, pConfig2->manualCfg);
        // The calibration holds no aberration coefficients, so the record's are handed out
        // whether or not it overrides the calibration.
        maps::demosaicAberration(ToDevice{}, record, pConfig2->manualCfg.cacCfg);
      },
      [&](TDatabaseAutoDeMosaic_2_t& record) {
        autoTable(record, pHdr, pConfig2->configMode, pConfig2->autoCfg, TBX_MAP(demosaicTable));
      },
      pEnable, pHdr, pConfig2, pCacEnable, pDeMoireEnable, pDePurpleEnable, pSharpenEnable, pSharpenLineEnable,
      pSkinEnable);
}

int TDatabaseDemosaic_2_set(TDatabaseHandle_t handle, bool_t* enable, bool_t* mode,
                            CamDeviceDmscManualConfig_t* pConfig3) {
  return manualAndAuto<TDatabaseDeMosaic_2_t, TDatabaseAutoDeMosaic_2_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](TDatabaseDeMosaic_2_t& record) {
        // enable goes to the manual record and mode to the automatic record's enable, so enable =
        // 1 with mode = 0 leaves the block on and its automatic record off.
        assign(record.enable, *enable);
        // The feature switches that the getter reports, such as dmscCacEnable, keep their values.
        maps::demosaic(ToRecord{}, record, *pConfig3);
        maps::demosaicAberration(ToRecord{}, record, pConfig3->cacCfg);
      },
      [&](TDatabaseAutoDeMosaic_2_t& record) { assign(record.enable, *mode); }, enable, mode, pConfig3);
}
