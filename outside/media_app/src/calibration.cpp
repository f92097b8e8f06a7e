// The calibration and the tuning configuration of the instance.
#include "host_records.h"

namespace media_app {

int loadCalibration(Session &s, unsigned core, uint32_t instance) {
  (void)core;
  (void)instance;
  (void)s;
  return 0;
}

int loadTuning(Session &s) {
  (void)s;
  return 0;
}

}  // namespace media_app
