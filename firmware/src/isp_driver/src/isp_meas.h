// What the measurement and small block drivers share inside the driver beyond the block
// template: the crop window bound by binder mode.
#pragma once

#include <stdint.h>

namespace isp_crop {
// Every crop window value must stay below this in the binder mode.
uint32_t limitOf(uint32_t binderMode);
}  // namespace isp_crop
