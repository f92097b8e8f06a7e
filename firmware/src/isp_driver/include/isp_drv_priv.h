/* The ISP driver's lower half: the private driver command (module group in bits 15:8,
 * sub-command in bits 7:0), the dispatcher that routes it by group and requests the
 * configuration update after it, the register access every group handler uses, and the
 * base group. Handlers answer -1 for a null device or a command they do not know. */
#ifndef ISP_DRV_PRIV_H
#define ISP_DRV_PRIV_H

#include <stdint.h>

#include "lumic_isp_dev.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t IspDrvPrivCmd;
#define ISP_DRV_GROUP(cmd) (((cmd) >> 8) & 0xffu)

/* Base group (0x00) sub-commands. */
#define ISP_DRV_CMD_S_INPUT 0x0003u
#define ISP_DRV_CMD_DISABLE 0x0005u
#define ISP_DRV_CMD_IS_ENABLE 0x0006u
#define ISP_DRV_CMD_STOP_STREAM 0x0007u
#define ISP_DRV_CMD_START_STREAM 0x0008u
#define ISP_DRV_CMD_DISABLE_ISP_OFF 0x0009u
#define ISP_DRV_CMD_S_MUX 0x000au
#define ISP_DRV_CMD_NR_RELOC 0x000du
#define ISP_DRV_CMD_CLOCK_GATING 0x0012u
#define ISP_DRV_CMD_SAFETY_RESET 0x0014u
/* Read DMA: the port set-up the ISP unit sends once. */
#define ISP_DRV_CMD_RDMA_INIT 0x3400u
#define ISP_DRV_CMD_RDMA_CFG 0x3401u
#define ISP_DRV_CMD_RDMA_START 0x3402u

/* A group handler. */
typedef RESULT (*IspDrvGroupHandler_t)(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);

/* Registers: offsets below 0x10000 only; a larger one is traced and not accessed. */
void isp_write_reg(LumicIspDev_t *pDev, uint32_t offset, uint32_t value);
uint32_t isp_read_reg(LumicIspDev_t *pDev, uint32_t offset);
void isp_raw_write_reg(LumicIspDev_t *pDev, uint32_t offset, uint32_t value);
uint32_t isp_raw_read_reg(LumicIspDev_t *pDev, uint32_t offset);
void isp_write_tbl_all(LumicIspDev_t *pDev, uint32_t offset, const uint32_t *values, uint32_t count);

RESULT isp_drv_base_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_dg_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_awb_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_mi_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_mi_rdma_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_crop_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_tpg_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_cproc_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_ge_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_gc_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_lsc_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_ccm_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_csm_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_dpcc_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_cpd_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_dmsc_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_ee_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_2dnr_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_rgbir_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_expv2_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_sta_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_hist256_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_hist64_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_afmv1_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_fusa_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_wdr_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);
RESULT isp_drv_gtm_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);

/* 1 when ISP_CTRL bit 0 is set. */
uint32_t is_isp_enable(LumicIspDev_t *pDev);
RESULT isp_disable(LumicIspDev_t *pDev);
RESULT isp_s_mux(LumicIspDev_t *pDev);
/* Resize scaler of output path 0..2 from the memory-interface configuration; 0, or -22 for
 * another path. */
int isp_set_scaling(uint32_t path, LumicIspDev_t *pDev, uint32_t fromIsWindow, uint32_t fromCrop);
/* The scaler's 16.16 factor from in to out; 0 for a division by zero. */
uint32_t getScaleFactor(uint32_t in, uint32_t out);
/* 0: the ISP has the RGB-IR unit. */
int checkRgbirUsage(uint32_t ispIndex);

#ifdef __cplusplus
}
#endif

#endif
