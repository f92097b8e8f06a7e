// The calibration pointer, for processes without libsnapctl (which defines it there).
#include "media_outside_stub.h"

extern "C" {
__attribute__((visibility("default"))) uint8_t *cam_load_calib = nullptr;
}
