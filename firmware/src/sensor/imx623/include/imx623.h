/* The IMX623 HDR image-sensor driver: its driver record, mode table and slot functions. */
#ifndef IMX623_H
#define IMX623_H

#include "isi.h"
#include "sensor_skeleton.h"

#ifdef __cplusplus
extern "C" {
#endif

#define IMX623_CHIP_ID 0x00831101u
#define IMX623_MODES 2u
#define IMX623_INIT_ENTRIES 912u

ISI_SENSOR_DRIVER_DECLS(IMX623, imx623);
extern const IsiSensorMode_t pimx623_mode_info[IMX623_MODES];
/* IMX623_INIT_ENTRIES entries. */
extern const IsiRegTableEntry_t *const IMX623_init;
/* {input, output} points ended by a pair of 0xffffffff. */
extern const uint32_t imx623_hdr_24bit[15][2];

RESULT IMX623_pIsiGetAeBaseInfoIss(IsiSensorHandle_t handle, IsiSensorAeBaseInfo_t *pInfo);

#ifdef __cplusplus
}

namespace imx623 {
extern const sensor_skeleton::Facts kFacts;
}
#endif

#endif
