/* Input buffer adapters: between each camera port and its ISP, an adapter that hands the
 * port's pixel stream to the ISP with a resolution, a pixel width and a virtual channel.
 * Linux describes each adapter in a record (command 351); the firmware keeps the records and
 * reprograms a port's adapter with the sensor's size when the sensor opens. */
#ifndef IBA_DRV_H
#define IBA_DRV_H

#include <stdint.h>

#include "mbox_msg.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define IBA_ISP_COUNT 6u
#define IBA_PER_ISP 5u

/* The adapter record as Linux sends it, after the instance identifier. */
typedef struct iba_inst {
  uint32_t base;      /* replaced by the adapter's window address */
  uint32_t iba_no;    /* adapter 0 to 4 of the ISP pair's bank */
  uint32_t hres;
  uint32_t vres;
  uint32_t unused16;
  uint32_t enable;    /* 1: programmed; anything else: only kept */
  uint32_t unused24;
  uint32_t unused28;
  uint32_t virtual_channel;
  uint32_t pixel_width; /* pixels per clock: 1, 2 or 4 */
  uint32_t ispno;       /* ISP 0 to 5 */
  uint32_t unused44;
} iba_inst;

/* The kept records, [ispno][iba_no]; all disabled at start. */
extern iba_inst iba_conf_array[IBA_ISP_COUNT][IBA_PER_ISP];

/* What the adapters need to know of the camera device of an instance. */
typedef struct IbaDeviceOps {
  /* RET_SUCCESS with the device's input type (CamDeviceInputType_t), hardware pipe and MCM
   * port identifier (1 to 4); anything else when the instance has no device. */
  RESULT (*GetInput)(uint32_t instance, uint32_t *inputType, uint32_t *hwPipe, uint32_t *mcmPortId);
} IbaDeviceOps;

/* Installs the camera-device layer's answers (null: no instance has a device). */
void iba_set_device_ops(const IbaDeviceOps *ops);

/* Command 351: keeps the record and, for an enabled adapter of a sensor device, programs it.
 * 13 for an identifier out of range or a short record, 15 for a port the pipe does not have
 * or a refused pixel width, else 0. */
RESULT iba_Map_Load(payload_template *packet);
/* At sensor open: 13 for an ISP or adapter out of range, 15 when the adapter is not enabled. */
RESULT iba_set_format(uint32_t ispNo, uint32_t ibaNo, uint32_t vres, uint32_t hres);

#ifdef __cplusplus
}
#endif

#endif
