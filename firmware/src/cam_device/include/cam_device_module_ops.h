/* The per-block operations the connect's bring-up calls: one table of Reset, Enable and
 * Disable per block of the block list. The module interface fills the slots; a slot left
 * empty is skipped with a trace, so the bring-up runs before every block has its calls. */
#ifndef CAM_DEVICE_MODULE_OPS_H
#define CAM_DEVICE_MODULE_OPS_H

#include "cam_device_api.h"
#include "isp_block_list.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef RESULT (*CamDeviceModuleOp_t)(CamDeviceHandle_t hCamDevice);

typedef struct CamDeviceModuleOps_s {
  CamDeviceModuleOp_t reset;
  CamDeviceModuleOp_t enable;  /* CPD: the expand enable */
  CamDeviceModuleOp_t disable; /* CPD: the expand disable */
} CamDeviceModuleOps_t;

/* The tables by block identifier, as bound now; never null. */
const CamDeviceModuleOps_t *CamDeviceGetModuleOps(void);

/* Binds another set of tables (ISP_BLOCK_COUNT entries); null binds the module interface's
 * own again. Set before any device connects. */
void CamDeviceSetModuleOps(const CamDeviceModuleOps_t *pOps);

/* The module interface's tables (weak: empty until that interface defines them). */
extern const CamDeviceModuleOps_t gCamDeviceModuleOps[ISP_BLOCK_COUNT];

#ifdef __cplusplus
}
#endif

#endif
