/* The FPGA sensor emulator ("semu") as one more sensor of the sensor interface: programmed
 * through a memory-mapped window of 32-bit registers, no camera link. Exposure, gains, white
 * balance and black level live only in the driver's context; its linear modes still take and
 * report an integration time, so that AE can run on it. */
#ifndef SENSOR_EMU_H
#define SENSOR_EMU_H

#include "isi.h"
#include "sensor_skeleton.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SEMU_CHIP_ID 0x00005801u
#define SEMU_MODES 9u
#define SEMU_IDS 5u
#define SEMU_WINDOW_SIZE 0x2000u /* bytes of one window */
#define SEMU_REG_BASE 0x1000u    /* emulator register r at window + 0x1000 + r */

extern const IsiSensorMode_t psemu_mode_info[SEMU_MODES];
/* Window base per emulator id; 0 for an id without a window. */
extern const uint32_t semuss_baseaddr[SEMU_IDS];

typedef struct SemuCtx_s {
  IsiSensorCtxHeader_t header;
  uint32_t tpgEnable;
  float32_t dcgLineTime, spdLineTime, vsLineTime; /* seconds per line */
  uint16_t maxDcgExpLine, minDcgExpLine, maxSpdExpLine, minSpdExpLine;
  uint16_t maxVsExpLine, minVsExpLine, frameLengthLines;
  float32_t aecMinGain, aecMaxGain, aecMinIntegrationTime, aecMaxIntegrationTime;
  float32_t aecIntegrationTimeIncrement, aecGainIncrement;
  float32_t curTotalGain[4], curAgain[4], curDgain[4], curIntTime[4];
  float32_t aGainMin, aGainMax, aGainStep, dGainMin, dGainMax, dGainStep;
  uint32_t curBlc[4];
  IsiSensorWb_t curWb;
  uint32_t semuId;
} SemuCtx_t;

ISI_SENSOR_SLOT_DECLS(Semu);
RESULT Semu_pIsiGetAeBaseInfoIss(IsiSensorHandle_t handle, IsiSensorAeBaseInfo_t *pInfo);

RESULT semu_config(SemuCtx_t *ctx);
RESULT Semu_AecSetModeParameters(SemuCtx_t *ctx);
RESULT Semu_SetIntTime(SemuCtx_t *ctx, float32_t seconds);
RESULT Semu_IsValidSemuId(uint32_t id);

#ifdef __cplusplus
}
#endif

#endif
