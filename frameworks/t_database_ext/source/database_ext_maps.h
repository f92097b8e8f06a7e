// The facts of every block: which record field travels to which camera-device field. Each map is
// written once, rows (record field, camera-device field), and walked with ToDevice by the getter
// and with ToRecord by the setter, so both directions agree by construction. Maps of parts that
// only one direction carries say so.
#ifndef TUNEBANKX_DATABASE_EXT_MAPS_H
#define TUNEBANKX_DATABASE_EXT_MAPS_H

#include "bridge.h"

namespace tunebankx::maps {

// ---- Auto work mode "AWM", miscellaneous record "MISC" --------------------------------------

template <class Move>
void autoWorkMode(Move move, TDatabaseAutoWorkMode_t& record, CamDeviceModuleAutoCtrlConfig_t& config) {
  move(record.autoWorkMode, config.workMode);
}

// Getter only.
template <class Move>
void misc(Move move, TDatabaseMisc_t& record, bool_t& nrReloc) {
  move(record.nrReloc, nrReloc);
}

}  // namespace tunebankx::maps

#endif
