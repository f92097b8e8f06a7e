#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseMeta_get(TDatabaseHandle_t handle, const char* pFilename, CamDeviceMetadataConfig_t* pConfig2) {
  if (!present(handle, pConfig2)) return RET_INVALID_PARM;
  const TCommonTracerSite_t site = TCOMMON_TRACER_SITE;
  if (pFilename != nullptr) {
    int result = TDatabase_metaLoad(handle, pFilename);
    if (result != RET_SUCCESS) {
      TCommonTracer_resultAt(site, result, TCommonTracerLevel_Error);
      return result;
    }
  }
  return withRecord<TDatabaseMeta_t>(
      site, handle,
      [&](TDatabaseMeta_t& record) {
        // The record keeps no histograms and no CCM mode: those parts of the answer are cleared
        // rather than left as the caller had them.
        pConfig2->metaInfo.ccmConfig.currentMode = CAMDEV_CFG_MODE_MANUAL;
        memset(static_cast<void*>(pConfig2->metaInfo.histBins), 0, sizeof pConfig2->metaInfo.histBins);
        maps::meta(ToDevice{}, record, *pConfig2);
      },
      pConfig2);
}

int TDatabaseMeta_set(TDatabaseHandle_t handle, const char* pFilename, CamDeviceMetadataConfig_t* pConfig2) {
  const TCommonTracerSite_t site = TCOMMON_TRACER_SITE;
  int result = withRecord<TDatabaseMeta_t>(
      site, handle, [&](TDatabaseMeta_t& record) { maps::meta(ToRecord{}, record, *pConfig2); }, pConfig2);
  if (result == RET_SUCCESS && pFilename != nullptr) {
    result = TDatabase_metaSave(handle, pFilename);
    if (result != RET_SUCCESS) TCommonTracer_resultAt(site, result, TCommonTracerLevel_Error);
  }
  return result;
}
