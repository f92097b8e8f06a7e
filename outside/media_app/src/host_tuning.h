// The tuning database of the host backend through libsnapctl: its calibration written into
// the serving core's calibration memory and loaded before the camera connects, its pipeline
// blocks and auto-control mode applied once the 3A libraries are registered.
#pragma once

#include <string>

#include "media_app.h"
#include "snapctl.h"

namespace media_app {

// The parsed database, held from the calibration load to the pipeline load.
struct Tuning {
  CamCommonHandle_t handle = 0;
  Tuning() = default;
  Tuning(const Tuning &) = delete;
  Tuning &operator=(const Tuning &) = delete;
  ~Tuning();
};

// The options' database read and checked against the database's fields before any command
// reaches a core: 0, or -EINVAL with each problem in error, one line each
// ("FILE: tuning.AE_4.setPoint: a string where a number is taken").
int checkTuning(const Options &o, std::string &error);

// Parses the options' database and loads its calibration into the device of the instance
// served by core (6..9); 0, or the failing step's result with the reason in the session's error.
int loadCalibration(Session &s, Tuning &t, void *device, unsigned core);
// The pipeline's blocks, the auto-control mode, and the AWB configuration set again so that
// the controller takes the loaded calibration.
int loadPipeline(Session &s, Tuning &t, void *device);
// The AWB configuration read and set again: the controller takes the loaded calibration's AWB
// data only then (both backends, after the calibration and the 3A libraries are in place).
int awbFromCalibration(Session &s, void *device);

}  // namespace media_app
