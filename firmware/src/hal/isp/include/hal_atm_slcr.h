/* System-control set-up of one ISP's AXI ports: the AXI identifiers of its write and read
 * ports and the upper address word of buffers above 4 GB, programmed when a camera device
 * starts streaming. */
#ifndef HAL_ATM_SLCR_H
#define HAL_ATM_SLCR_H

#include <stdint.h>

#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifndef CAM_DEVICE_CTX_DEFINED
#define CAM_DEVICE_CTX_DEFINED
/* What the set-up reads of a camera device; the camera device core owns the record and keeps
 * these two fields. */
typedef struct CamDeviceCtx_s {
  uint8_t ispHwId;   /* hardware ISP 0..5 */
  uint32_t workMode; /* CAM_DEVICE_WORK_MODE_MCM: the multi-camera mode */
} CamDeviceCtx_t;
#endif
#define CAM_DEVICE_WORK_MODE_MCM 2u

#define ATM_SLCR_START 1u
#define ATM_SLCR_STOP 0u

/* Start (1) programs the ISP's block, stop (0) never reprograms it; in multi-camera mode
 * only the first start of an ISP programs, later ones count. 0; 13 null context; 1 ISP id
 * above 5; 6 a path without an AXI port. */
int configure_atm_slcr_reg(CamDeviceCtx_t *hCamDev, uint32_t high_mem_addr, uint32_t is64Bit,
                           uint8_t start_stop_event);
/* Traces the write and writes the value. */
void atm_write_register(uint32_t addr, uint32_t value);

/* Starts counted per ISP in multi-camera mode. */
extern uint32_t AtmInitFlag[6];

#ifdef __cplusplus
}
#endif

#endif
