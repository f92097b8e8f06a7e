#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseMisc_get(TDatabaseHandle_t handle, bool_t* pNrReloc) {
  return withRecord<TDatabaseMisc_t>(
      TCOMMON_TRACER_SITE, handle, [&](auto& record) { maps::misc(ToDevice{}, record, *pNrReloc); }, pNrReloc);
}
