// What the files of the ISP HAL share: the lock guard, the window bases and the interrupt
// handler family of each ISP.
#ifndef HAL_PRIVATE_H
#define HAL_PRIVATE_H

#include "hal_api.h"
#include "trace.h"

USE_TRACER(HAL_INFO);
USE_TRACER(HAL_ERROR);
USE_TRACER(HAL_DEBUG);
USE_TRACER(HALCOM_ERROR);
USE_TRACER(HALCOM_WARNING);

namespace hal {

// Register window base of hardware ISP 0..5, or 0.
uint32_t ispBase(uint32_t ispId);

// The interrupt handler of one ISP with its install, release and re-enable steps.
struct IspIrqFamily {
  RESULT (*init)(HalIspContext_t *ctx);
  RESULT (*release)(void);
  void (*enable)(void);  // the two lines on again (a close that could not finish)
};
// The family member of ISP 0..5, or null.
const IspIrqFamily *ispIrqFamily(uint32_t ispId);

}  // namespace hal

#endif
