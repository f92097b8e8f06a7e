// The calibration memory image of a tuning database's calibration record, in the layout of
// calib_memory.h: written whole into the room given, or not at all.
#ifndef SNAPCTL_CALIB_IMAGE_H
#define SNAPCTL_CALIB_IMAGE_H

#include <cstddef>
#include <cstdint>

#include "t_database_calibration.h"

namespace snapctl {

// 0 and *used the image's bytes; 6 when the image needs more than room (nothing written).
int WriteCalibImage(const TDatabaseCalibration_t &calib, uint32_t instance, uint8_t *area, size_t room, size_t *used);
// The default illuminant as the firmware numbers the standard ones (A, D50, D65, D75, F2, F11,
// F12, H): the calibration's first illumination of a standard name, else D65.
uint32_t DefaultIllumination(const TDatabaseCalibration_t &calib);

}  // namespace snapctl

#endif
