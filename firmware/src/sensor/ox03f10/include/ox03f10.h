/* The OX03F10 four-exposure HDR image-sensor driver: its driver record, mode table, start-up
 * lists and slot functions. Multi-byte sensor values go most significant byte first. */
#ifndef OX03F10_H
#define OX03F10_H

#include "isi.h"
#include "sensor_skeleton.h"

#ifdef __cplusplus
extern "C" {
#endif

#define OX03F10_CHIP_ID 0x580346u
#define OX03F10_MODES 3u
#define OX03F10_INIT_ENTRIES_1080P 1679u
#define OX03F10_INIT_ENTRIES_SMALL 1663u

ISI_SENSOR_SLOT_DECLS(Ox03f10);
RESULT Ox03f10_IsiWriteRegGroupIss(IsiSensorHandle_t handle, uint16_t addr, const uint8_t *data, uint8_t count);
RESULT sensor_framecount(IsiSensorHandle_t handle);
RESULT Ox03f10_pIsiGetAeBaseInfoIss(IsiSensorHandle_t handle, IsiSensorAeBaseInfo_t *pInfo);
RESULT Ox03f10_IsiExcuteExpControlIss(IsiSensorHandle_t handle, const IsiSensorExpParam_t *pIn,
                                      IsiSensorExpParam_t *pOut);

extern const IsiSensorMode_t pox03f10_mode_info[OX03F10_MODES];
extern const IsiRegTableEntry_t *const Ox03f10_mipi4lane_1080p_native4dol_init;
extern const IsiRegTableEntry_t *const Ox03f10_mipi4lane_1080p_native4dol_1280_720_init;
extern const IsiRegTableEntry_t *const Ox03f10_mipi4lane_1080p_native4dol_640_480_init;

/* The LPD set (channels 0x5200, 0x5400, 0x5800) and the SPD set (channel 0x5600) of a white
 * balance, each {R, Gr, Gb, B} in units of 1/1024. */
void Ox03f10_IsiGetLPDSPDWbGain(const IsiSensorWb_t *pWb, IsiSensorWb_t *pLpd, IsiSensorWb_t *pSpd);

#ifdef __cplusplus
}

namespace ox03f10 {
extern const sensor_skeleton::Facts kFacts;
}
#endif

#endif
