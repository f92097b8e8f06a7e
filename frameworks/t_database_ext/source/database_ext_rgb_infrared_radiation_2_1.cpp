#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseRgbInfraredRadiation_2_1_get(TDatabaseHandle_t handle, bool_t* pEnable, uint16_t* pIrBayerPattern,
                                          uint16_t* pIrPathSelect, bool_t* pIrRawEnable, uint16_t* pOutRgbPattern,
                                          bool_t* pRcccEnable, CamDeviceRgbirConfig_t* pConfig2) {
  return withRecord<TDatabaseRgbInfraredRadiation_2_1_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](auto& record) {
        assign(*pEnable, record.enable);
        maps::rgbInfraredSwitches(ToDevice{}, record, *pIrBayerPattern, *pIrPathSelect, *pIrRawEnable, *pOutRgbPattern,
                                  *pRcccEnable);
        maps::rgbInfrared(ToDevice{}, record, *pConfig2);
      },
      pEnable, pIrBayerPattern, pIrPathSelect, pIrRawEnable, pOutRgbPattern, pRcccEnable, pConfig2);
}

int TDatabaseRgbInfraredRadiation_2_1_set(TDatabaseHandle_t handle, uint16_t* pIrBayerPattern, uint16_t* pIrPathSelect,
                                          bool_t* pIrRawEnable, uint16_t* pOutRgbPattern, bool_t* pRcccEnable,
                                          CamDeviceRgbirConfig_t* pConfig2) {
  return withRecord<TDatabaseRgbInfraredRadiation_2_1_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](auto& record) {
        maps::rgbInfraredSwitches(ToRecord{}, record, *pIrBayerPattern, *pIrPathSelect, *pIrRawEnable, *pOutRgbPattern,
                                  *pRcccEnable);
        maps::rgbInfrared(ToRecord{}, record, *pConfig2);
      },
      pIrBayerPattern, pIrPathSelect, pIrRawEnable, pOutRgbPattern, pRcccEnable, pConfig2);
}
