/*
 * Copies the focus mode and position between the focus record and the camera device, with one map
 * walked in either direction; the automatic side has no part here.
 */
#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseFocusControl_get(TDatabaseHandle_t handle, CamDeviceSensorFocusPos_t* pConfig2) {
  return withRecord<TDatabaseFocusControl_t>(
      TCOMMON_TRACER_SITE, handle, [&](auto& record) { maps::focus(ToDevice{}, record, *pConfig2); }, pConfig2);
}

// The record's enable keeps its value.
int TDatabaseFocusControl_set(TDatabaseHandle_t handle, CamDeviceSensorFocusPos_t* pConfig2) {
  return configInto<TDatabaseFocusControl_t>(TCOMMON_TRACER_SITE, handle, TBX_MAP(focus), pConfig2);
}
