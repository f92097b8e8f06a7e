/* The MAX9296 FMC board: the four operations of g_fmc_max9296 and the deserializer tables. */
#ifndef MAX9296_H
#define MAX9296_H

#include "ms_fw.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Board power-up, remapping and hand-over by the first core; the other cores copy the array.
 * 0, the failing board transfer's result, or the OR of the six disable results. */
RESULT xylon_Fmc_Setup(uint8_t desIndex);
/* 9 for NULL; 0 when already running; else plays the entry's table with read-back. */
RESULT xylon_Deser_setup(FmcDesEntry_t *des);
RESULT xylon_Deser_Enable(uint8_t n);
RESULT xylon_Deser_Disable(uint8_t n);
/* The table of the entry's desIndex and its row count; 0 and no table for a bad argument. */
uint32_t get_des_array(const FmcDesEntry_t *des, const IsiRegTableEntry_t **table);

#ifdef __cplusplus
}
#endif

#endif
