/* The MAX96716 FMC board: the four operations of g_fmc_max96716 and the deserializer tables. */
#ifndef MAX96716_H
#define MAX96716_H

#include "ms_fw.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Board power-up by the first core, then each core remaps its own deserializers and merges
 * them into the shared array. 0, the failing board transfer's result, 1 when a bus of this
 * core cannot be opened, or the OR of the first core's six disable results. */
RESULT max96716_Xylon_Fmc_Setup(uint8_t desIndex);
RESULT max96716_Xylon_Deser_setup(FmcDesEntry_t *des);
RESULT max96716_Xylon_Deser_Enable(uint8_t n);
RESULT max96716_Xylon_Deser_Disable(uint8_t n);
/* The table of the entry's desIndex and its row count (31 or 44); 0 for a bad argument. */
uint32_t get_max96716_des_array(const FmcDesEntry_t *des, const IsiRegTableEntry_t **table);

#ifdef __cplusplus
}
#endif

#endif
