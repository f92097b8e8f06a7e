/* The OX08B40 four-exposure HDR image-sensor driver: its driver record, mode table, start-up
 * lists and slot functions. Multi-byte sensor values go most significant byte first. */
#ifndef OX08B40_H
#define OX08B40_H

#include "isi.h"
#include "sensor_skeleton.h"

#ifdef __cplusplus
extern "C" {
#endif

#define OX08B40_CHIP_ID 0x580841u
#define OX08B40_MODES 2u
#define OX08B40_INIT_ENTRIES_8M 1855u
#define OX08B40_INIT_ENTRIES_BINNING 1919u

ISI_SENSOR_SLOT_DECLS(Ox08b40);
RESULT Ox08b40_sensor_framecount(IsiSensorHandle_t handle);
RESULT Ox08b40_pIsiGetAeBaseInfoIss(IsiSensorHandle_t handle, IsiSensorAeBaseInfo_t *pInfo);
/* SetDGain clamps entry 0 in place: the caller sees the gain applied. */

extern const IsiSensorMode_t pox08b40_mode_info[OX08B40_MODES];
/* Every entry is written: the list has no end marker. */
extern const IsiRegTableEntry_t *const Ox08b40_mipi4lane_8M_native4dol_init;
extern const IsiRegTableEntry_t *const Ox08b40_mipi4lane_binning1080p_native4dol_init;

#ifdef __cplusplus
}

namespace ox08b40 {
extern const sensor_skeleton::Facts kFacts;
}
#endif

#endif
