// The calibration record's internal parts shared by its source files.
#ifndef TUNEBANK_PROTOCOL_CALIBRATION_H
#define TUNEBANK_PROTOCOL_CALIBRATION_H

#include "field.h"

namespace tunebank {

// The whole record, as its JSON layout describes it.
extern const Table kCalibrationTable;

}  // namespace tunebank

#endif
