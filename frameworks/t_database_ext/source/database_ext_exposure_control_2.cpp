#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseExposureControl_2_get(TDatabaseHandle_t handle, CamDeviceSensorGain_t* pConfig2,
                                   CamDeviceSensorExposureControl_t* pConfig3) {
  return withRecord<TDatabaseExposureControl_2_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](TDatabaseExposureControl_2_t& record) {
        maps::sensorGain(ToDevice{}, record.gain, *pConfig2);
        assign(pConfig3->integrationTime, record.integrationTime);
      },
      pConfig2, pConfig3);
}

int TDatabaseExposureControl_2_set(TDatabaseHandle_t handle, CamDeviceSensorStatus_t* pConfig2,
                                   CamDeviceSensorGain_t* pConfig3, CamDeviceDgStatus_t* pConfig4,
                                   CamDeviceSensorInfo_t* pConfig5) {
  // The total gain is a fraction of the maximum integration time: without a maximum there is
  // none, and the record is left as it was rather than given an infinite gain.
  if (pConfig5 != nullptr && pConfig5->intTimeRange[0].max == 0.0f) return RET_INVALID_PARM;
  return withRecord<TDatabaseExposureControl_2_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](TDatabaseExposureControl_2_t& record) {
        maps::sensorGain(ToRecord{}, record.gain, *pConfig3);
        assign(record.integrationTime, pConfig2->currIntTime);
        // Single precision, left to right; only the first exposure takes part.
        record.totalGain = pConfig2->currIntTime[0] / pConfig5->intTimeRange[0].max * pConfig3->aGain[0] *
                           pConfig3->dGain[0] * pConfig4->currentCfg.digitalGainB;
      },
      pConfig2, pConfig3, pConfig4, pConfig5);
}
