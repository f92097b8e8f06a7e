/* The ISP's four multi-camera raw write paths: buffers, data path, start and stop, bypass
 * and the write configuration. Every write goes through VIHalWriteReg, which records the
 * shared registers in the switch of the ISP so that every device's run list keeps them. */
#ifndef ISP_MCM_WR_API_H
#define ISP_MCM_WR_API_H

#include <stdint.h>

#include "hal_api.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define MCM_WR_PATH_COUNT 4u

typedef struct {
  uint32_t enable;
  uint32_t format;    /* data-path format 0..7 */
  uint32_t alignMode; /* 0 bit-packed, 1 128-bit words, 2 16-bit containers */
  uint32_t width;     /* pixels */
  uint32_t height;    /* lines */
  uint32_t sel;       /* bits 0-1 go to the path's select register */
} McmWrPathCfg_t;

typedef struct {
  uint32_t value;
  uint32_t flag;
} McmWrWindow_t;

typedef struct {
  uint32_t bypass; /* bit 0 goes to 0x1200 bit 17 */
  uint32_t format[MCM_WR_PATH_COUNT];
  uint8_t path;
  uint16_t height[MCM_WR_PATH_COUNT];
  uint16_t width[MCM_WR_PATH_COUNT];
  uint32_t lineValue; /* low 20 bits */
  uint32_t bypassMode;
  McmWrWindow_t window[MCM_WR_PATH_COUNT];
  uint16_t wrPath; /* 0..3 */
} McmWrCfg_t;

typedef struct {
  uint32_t path;
  uint32_t baseAddr;
  uint32_t size;
} McmRawBuffer_t;

/* The registers and bits of one path. */
typedef struct {
  uint32_t formatReg, ctrlReg, miBit, lineLen, width, height, size, lineCopy, base, shadowBase;
  uint32_t irqMaskReg, irqMaskBit, selReg, ctrlEnable, rawBitMask, formatMask;
} McmWrPathRegs_t;
extern const McmWrPathRegs_t mcmWrPathRegs[MCM_WR_PATH_COUNT];

void VIHalWriteReg(HalIspContext_t *hal, uint32_t reg, uint32_t value);
/* 0; -1 for a path other than 0..3. */
int isp_mcm_set_raw_buffer(HalIspContext_t *hal, const McmRawBuffer_t *buffer);
int isp_mcm_start(HalIspContext_t *hal, const McmWrPathCfg_t paths[MCM_WR_PATH_COUNT], uint32_t path);
int isp_mcm_stop(HalIspContext_t *hal, uint32_t path);
int isp_mcm_bypass(HalIspContext_t *hal, const McmWrCfg_t *cfg);
/* 0; -1 for a write path other than 0..3 (nothing written). */
int isp_mcm_cfg_wr(HalIspContext_t *hal, const McmWrCfg_t *cfg);
/* 1 when addr equals the path's shadow base register, else 0 (also for another path). */
int isp_mcm_check_shd_addr(HalIspContext_t *hal, uint32_t addr, uint32_t path);
/* Line length in 16-byte units of a width in pixels. */
uint32_t mcm_calc_raw_lval(uint32_t width, uint32_t format, uint32_t alignMode);
void mcm_set_data_path(HalIspContext_t *hal, uint32_t path, const McmWrPathCfg_t *cfg);

#ifdef __cplusplus
}
#endif

#endif
