/* The IMX728 image-sensor driver: its driver record, mode table and slot functions. */
#ifndef IMX728_H
#define IMX728_H

#include "isi.h"
#include "sensor_skeleton.h"

#ifdef __cplusplus
extern "C" {
#endif

#define IMX728_CHIP_ID 0x1801u
#define IMX728_MODES 1u
#define IMX728_INIT_ENTRIES 7925u

ISI_SENSOR_DRIVER_DECLS(IMX728, imx728);
extern const IsiSensorMode_t pimx728_mode_info[IMX728_MODES];
/* IMX728_INIT_ENTRIES entries. */
extern const IsiRegTableEntry_t *const IMX728_3840x2160_init;
/* {x, y} companding points ended by {-1, -1}. */
extern const int32_t imx728_hdr_24bit[18][2];

RESULT IMX728_IsiGetAeBaseInfoIss(IsiSensorHandle_t handle, IsiSensorAeBaseInfo_t *pInfo);
RESULT IMX728_IsiExcuteExpControlIss(IsiSensorHandle_t handle, const IsiSensorExpParam_t *pIn,
                                     IsiSensorExpParam_t *pOut);

#ifdef __cplusplus
}

namespace imx728 {
extern const sensor_skeleton::Facts kFacts;
}
#endif

#endif
