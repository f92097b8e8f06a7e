/*
 * Copies tone-mapping settings between the tuning records and the camera device. The getter
 * combines the manual record, a table of the automatic record and that record's curve settings;
 * the setter writes the manual record.
 */
#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseGlobalToneMapping_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr, bool_t* bwCorEnable,
                                   CamDeviceGtmConfig_t* pConfig2) {
  return manualAndAuto<TDatabaseGlobalToneMapping_t, TDatabaseAutoGlobalToneMapping_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](TDatabaseGlobalToneMapping_t& record) {
        assign(*pEnable, record.enable);
        assign(*bwCorEnable, record.bwCorEnable);
        maps::toneMapping(ToDevice{}, record, pConfig2->manualCfg);
      },
      [&](TDatabaseAutoGlobalToneMapping_t& record) {
        CamDeviceGtmAutoConfig_t& config = pConfig2->autoCfg;
        // The returned table is kept because the level below is derived from its edr, which ties
        // edrLevel to the same table as the other values.
        const auto& table = autoTable(record, pHdr, pConfig2->configMode, config, TBX_MAP(toneMappingTable));
        config.edrLevel = edrLevel(table.edr);
        maps::toneMappingCurveInfo(ToDevice{}, record.gtmCurveInfo, config.gtmCurveInfo);
      },
      pEnable, pHdr, bwCorEnable, pConfig2);
}

int TDatabaseGlobalToneMapping_set(TDatabaseHandle_t handle, bool_t* bwCorEnable, CamDeviceGtmManualConfig_t* pConfig3) {
  return withRecord<TDatabaseGlobalToneMapping_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](auto& record) {
        // The switch is copied here because toneMapping has no row for it.
        assign(record.bwCorEnable, *bwCorEnable);
        maps::toneMapping(ToRecord{}, record, *pConfig3);
      },
      bwCorEnable, pConfig3);
}
