/* Output buffer adapters: behind each ISP, one register set per output path for the pixel
 * mode, data format and data type of what leaves the ISP. Linux sends each path's record with
 * command 352; it is applied at once and not kept. */
#ifndef OBA_DRV_H
#define OBA_DRV_H

#include <stdint.h>

#include "mbox_msg.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The adapter record as Linux sends it, after the instance identifier. */
typedef struct oba_conf {
  uint32_t base;  /* replaced by the ISP's output adapter window */
  uint32_t unused4;
  uint32_t instance; /* printed only */
  uint32_t unused12;
  uint32_t path_info;  /* output path 0 or 1 */
  uint32_t pixel_mode;
  uint32_t data_format;
  uint32_t data_type;
  uint32_t unused32;
  uint32_t enable;       /* 1: the path is programmed */
  uint32_t isp_instance; /* ISP 0 to 5 */
  uint32_t unused44;
} oba_conf;

/* Command 352: 13 for an ISP or path out of range or a short record, else 0. */
RESULT oba_Map_Load(payload_template *packet);

#ifdef __cplusplus
}
#endif

#endif
